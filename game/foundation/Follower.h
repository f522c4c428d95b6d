#pragma once
// Moves the camera rig after the hero from a fixed offset, locks it onto a transform, or pans it
// to a point of interest and back. Following is this component being enabled: a pan or a lock
// disables it, and OnKill always ends in following with the time-scale factor back at 1.
#include <functional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

class Follower : public engine::Component {
 public:
  /// The followed object (the hero).
  engine::Handle<engine::GameObject> target;
  /// Fraction of the remaining distance covered per second of fixed steps.
  float speed = 6.0f;
  /// Rig position relative to the target while following and panning.
  glm::vec3 offset{0.0f, 20.0f, -12.0f};
  /// Rig position relative to a locked transform.
  glm::vec3 lockOffset{0.0f, 20.0f, -12.0f};
  engine::SequenceHandle panSequence;
  engine::TweenHandle lockTween;
  /// This rig's factor of the world's time scale: 0.05 during a pan, 1 otherwise.
  float TimeScale = 1.0f;

  /// Where the rig rests while following (the target's position + offset; the rig's own
  /// position when there is no target).
  glm::vec3 TargetPosition() const;
  /// Puts the rig at TargetPosition at once.
  void Snap();
  /// Stops following and moves the rig to `t`'s position + lockOffset in 0.5 s.
  void Lock(engine::Transform& t);
  void Unlock();
  /// Pans to `panTarget` after `startDelay` s of real time, holds `waitDuration` s, and returns
  /// to the live TargetPosition; the game runs at 5 % speed from the start of the move to the
  /// start of the return. A new pan replaces a running one (whose onComplete never runs).
  void Pan2Target(engine::Transform& panTarget, std::function<void()> onStart, float waitDuration, float startDelay,
                  std::function<void()> onArrive, std::function<void()> onComplete);
  /// Kills the pan and gives the game its speed back; following stays off until OnKill or a new
  /// pan completes.
  void StopPan();
  /// Back to following at full speed, whatever was running.
  void OnKill();

 protected:
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void SetTimeScale(float factor);
  void CheckCulling();
};

#pragma once
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "game/foundation/SplineMotionRecordData.h"

// Plays a recorded motion on a target transform (a tool's swing or walk bob), easing into each new
// motion, scaling the shadow with the height, and raising `onTrigger` at the recorded points of
// the cycle so that the hit lands on the swing's frame.
class SplineMotionPlayer : public engine::Component {
 public:
  enum class AnimationType { Idle = 0, Walk = 1, Attack = 2, Deploy = 3 };

  std::shared_ptr<const SplineMotionRecordData> dataIdle;
  std::shared_ptr<const SplineMotionRecordData> dataWalk;
  std::shared_ptr<const SplineMotionRecordData> dataAttack;
  std::shared_ptr<const SplineMotionRecordData> dataDeploy;
  /// The object whose local pose is animated; nothing moves without it.
  engine::PartHandle<engine::GameObject> target;
  /// Scaled on all axes by (1.27 − the target's local height) × 4; optional.
  engine::Handle<engine::GameObject> shadow;
  /// Motion cycles per second of scaled time.
  float speed = 1.0f;
  /// How fast the target follows the recorded pose (per second, before the start-up smoothing).
  float lerp = 26.0f;
  /// Raised at most once per frame when the cycle passes a recorded trigger.
  std::function<void()> onTrigger;

  /// The motion being played, or none before the first PlayAnimation.
  std::shared_ptr<const SplineMotionRecordData> currentAnimation;
  /// Position within the cycle, in [0, 1].
  float percent = 0.0f;
  /// The last trigger raised in this cycle; −1 at the start of each cycle.
  int lastTriggerIndex = -1;
  /// Grows from 0 to 1 after PlayAnimation so that a new motion starts smoothly.
  float lerpMult = 0.0f;

  /// Restarts the cycle with the motion of `type` and enables the player; a value outside the
  /// four types restarts the current motion.
  void PlayAnimation(AnimationType type);
  /// Copies the cycle position and last trigger of `other`, so that two players swing in step.
  void Sync(const SplineMotionPlayer& other);
  /// The sample of the current motion at a cycle fraction: floor(sample count × value).
  int Percent2Index(float value) const;

 protected:
  void Update() override;
};

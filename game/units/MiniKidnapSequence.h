#pragma once
// The kidnappers' leap into the exit portal that greets the hero on each arrival in a new age: a
// pooled group of two guards and the princess that jumps into the portal and bursts. Once its
// burst has played it goes back to its pool, which is then emptied, so the next arrival spawns a
// fresh one.
#include <functional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "game/units/IArrivalReplay.h"

class MiniKidnapSequence : public engine::Component, public IArrivalReplay {
 public:
  /// The leap lasts this long; the burst plays this long before the group leaves.
  static constexpr float kJumpSeconds = 0.3f;
  static constexpr float kBurstSeconds = 1.5f;

  engine::PartHandle<engine::GameObject> pivot;
  engine::PartHandle<engine::GameObject> guardLeft;
  engine::PartHandle<engine::GameObject> guardRigth;

  /// After `delay` s (real time) the group leaps into `target`; `onComplete` runs when it lands.
  void Jump(const glm::vec3& target, float delay, std::function<void()> onComplete) override;
  /// True from the landing until the group has gone back to its pool.
  bool Landed() const { return landed_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Back to the pool and the pool emptied, one frame later: never from inside this sequence's
  /// own tween callbacks, which run on the object being released.
  void ReturnLater();

  engine::TweenHandle jump_;
  engine::TweenHandle burst_;
  bool landed_ = false;
};

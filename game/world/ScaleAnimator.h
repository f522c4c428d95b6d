#pragma once
// Scale animations of a unit model on the game's clock: punches that swing out and settle back on
// the scale the model had, eased moves to a new scale, and grows from one scale to another. A new
// animation replaces the running one: a punch is put back at its resting scale, a move jumps to
// where it was going. A model handed out again by its pool starts at the scale it was built with.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "game/world/UnitModel.h"

class ScaleAnimator final : public engine::Component, public UnitModel::ScaleAnimator {
 public:
  /// Stretches up by `amount` (a fraction of the height) and back, one swing over `duration` s. The
  /// tween is returned so the caller can wait for it or cut it short (the model then settles back;
  /// its kill hook is the animator's own, so chain on its completion instead).
  engine::TweenHandle PunchUp(float amount, float duration) override;
  /// Swells uniformly by `amount` and back, one swing over `duration` s.
  void Punch(float amount, float duration) override;
  /// To the uniform scale `value` in 0.2 s with a strong out-back overshoot.
  void AnimateScale(float value) override;
  void ScaleImmediate(float value) override;
  /// Jumps to `start`, then after `delay` s scales to `end` over `duration` s with `ease`.
  void Grow(float start, float end, float duration, engine::Ease ease, float delay) override;

  bool IsAnimating() const { return tween_.IsActive(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { Settle(); }

 private:
  engine::TweenHandle PunchBy(const glm::vec3& punch, float duration);
  engine::TweenHandle MoveTo(const glm::vec3& end, float duration);
  /// Ends the running animation where it would come to rest.
  void Settle();

  engine::TweenHandle tween_;
  bool punching_ = false;
  glm::vec3 restScale_{1.0f};  // where a punch settles
  glm::vec3 endScale_{1.0f};   // where a move is going
  glm::vec3 builtScale_{1.0f};
  /// The use of the model this animator last saw; empty once the pool hands the model out again.
  engine::Handle<engine::GameObject> use_;
};

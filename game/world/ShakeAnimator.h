#pragma once
// Tilts, wobbles and lifts of a unit model, each a punch that swings out and settles back where
// the model was. A tilt is laid over the model's resting rotation in world axes, so a model the
// unit has turned keeps its heading; a new tilt (or lift) replaces the running one after putting
// the model back at rest, and a model that leaves the screen or its use is put back at rest.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/world/UnitModel.h"

class ShakeAnimator final : public engine::Component, public UnitModel::ShakeAnimator {
 public:
  /// Tilts away from `hitPoint` by up to `strength` degrees, ten swings over 0.25 s.
  void Shake(const glm::vec3& hitPoint, float strength) override;
  /// A "no" wobble about the forward axis: 6° over 0.75 s, six swings.
  void RejectShake() override;
  /// One slow lean of 10° away from `position` over 0.35 s (pushed aside by someone full).
  void RepellShake(const glm::vec3& position) override;
  /// Hops up by `amount` and back over `duration` s.
  void LiftUp(float amount, float duration) override;
  void SetRestRotation(const glm::quat& rotation) override;

  bool IsShaking() const { return tilt_.IsActive() || lift_.IsActive(); }

 protected:
  void OnDisable() override;

 private:
  void Tilt(const glm::vec3& degrees, float duration, int vibrato);
  /// The unit vector on the ground from the model toward `point`; zero when it stands there.
  glm::vec3 FlatDirectionTo(const glm::vec3& point) const;
  void SettleTilt();
  void SettleLift();

  engine::TweenHandle tilt_;
  engine::TweenHandle lift_;
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 restPosition_{0.0f};
};

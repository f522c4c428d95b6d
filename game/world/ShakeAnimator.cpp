/*
 * Turns hits, refusals, pushes and hops into punch tweens that run as an offset from zero, laid
 * over a stored rest pose. The three shakes differ in axis, size and swing count and share Tilt,
 * while LiftUp runs its own tween on the local position. Tilt and lift keep separate handles and
 * rest values, so both can run at once. Each settles its running tween before it records the rest
 * pose, which would otherwise be taken in mid-swing.
 */
#include "game/world/ShakeAnimator.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"

glm::vec3 ShakeAnimator::FlatDirectionTo(const glm::vec3& point) const {
  // A point straight above or below leaves no ground direction; the length test avoids dividing by
  // zero, and the zero result makes a tilt of no size.
  glm::vec3 d = point - GetTransform().Position();
  d.y = 0.0f;
  const float length = glm::length(d);
  return length > 1e-5f ? d / length : glm::vec3(0.0f);
}

void ShakeAnimator::Shake(const glm::vec3& hitPoint, float strength) {
  // The tilt axis is the ground direction turned by 90 degrees: at strength 2, a hit from +X gives
  // (0, 0, 2) and one from +Z gives (-2, 0, 0).
  const glm::vec3 d = FlatDirectionTo(hitPoint);
  Tilt({-d.z * strength, 0.0f, d.x * strength}, 0.25f, 10);
}

void ShakeAnimator::RejectShake() { Tilt({0.0f, 0.0f, 6.0f}, 0.75f, 6); }

void ShakeAnimator::RepellShake(const glm::vec3& position) {
  const glm::vec3 d = FlatDirectionTo(position);
  Tilt({-10.0f * d.z, 0.0f, 10.0f * d.x}, 0.35f, 1);
}

void ShakeAnimator::Tilt(const glm::vec3& degrees, float duration, int vibrato) {
  SettleTilt();
  restRotation_ = GetTransform().LocalRotation();
  const engine::Handle<ShakeAnimator> self(this);
  tilt_ = GetScene()
              .Tweens()
              .Punch([] { return glm::vec3(0.0f); },
                     [self](glm::vec3 euler) {
                       ShakeAnimator* s = self.Get();
                       if (!s) return;
                       engine::Transform& t = s->GetTransform();
                       const engine::Transform* parent = t.Parent();
                       // SetRotation takes a world rotation, so the parent's is multiplied in,
                       // read afresh at each update in case the unit turns meanwhile.
                       const glm::quat rest = parent ? parent->Rotation() * s->restRotation_ : s->restRotation_;
                       t.SetRotation(engine::Transform::EulerToQuat(euler) * rest);
                     },
                     degrees, duration, vibrato, 1.0f)
              .SetTarget(this)
              .OnKill([self] {
                if (ShakeAnimator* s = self.Get()) s->GetTransform().SetLocalRotation(s->restRotation_);
              });
}

void ShakeAnimator::SetRestRotation(const glm::quat& rotation) {
  // Stored even during a tilt, because the kill hook reads it too and then settles on the new
  // heading.
  restRotation_ = rotation;
  // A running tilt lays itself over the new rest at its next update; at rest the model turns now.
  if (!tilt_.IsActive()) GetTransform().SetLocalRotation(rotation);
}

void ShakeAnimator::LiftUp(float amount, float duration) {
  SettleLift();
  restPosition_ = GetTransform().LocalPosition();
  const engine::Handle<ShakeAnimator> self(this);
  lift_ = GetScene()
              .Tweens()
              .Punch([] { return glm::vec3(0.0f); },
                     [self](glm::vec3 offset) {
                       if (ShakeAnimator* s = self.Get()) s->GetTransform().SetLocalPosition(s->restPosition_ + offset);
                     },
                     {0.0f, amount, 0.0f}, duration, 1, 1.0f)
              .SetEase(engine::Ease::InQuad)
              .SetTarget(this)
              .OnKill([self] {
                if (ShakeAnimator* s = self.Get()) s->GetTransform().SetLocalPosition(s->restPosition_);
              });
}

// Killing runs the tween's own kill hook, which puts the model back at rest.
void ShakeAnimator::SettleTilt() {
  tilt_.Kill();
  tilt_.Reset();
}

void ShakeAnimator::SettleLift() {
  lift_.Kill();
  lift_.Reset();
}

void ShakeAnimator::OnDisable() {
  SettleTilt();
  SettleLift();
}

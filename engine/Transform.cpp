#include "engine/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace engine {

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // Applied z first, then x, then y (roll, pitch, yaw), so yaw is always about world up.
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  // Inverse of EulerToQuat (y * x * z order).
  const glm::mat3 m = glm::mat3_cast(q);
  // For y * x * z this matrix element is minus the sine of x. Rounding can push it just past 1,
  // where asin would give NaN, hence the clamp.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = ±90 degrees, y and z turn about the same axis and only their combination can be
  // recovered. It all goes to y: (90, 30, 10) comes back as about (90, 20, 0), the same rotation.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  // Negative angles are shifted up a turn, so -90 is reported as 270.
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0.0f) deg[i] += 360.0f;
  return deg;
}

namespace {
// Bit for bit, so that writing the same value (a tween at rest, a shake settled at zero) leaves
// the subtree's world values in place, and any other write, even of -0 for 0, does not.
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::Invalidate() {
  if (stale_ == kAllCached) return;
  stale_ = kAllCached;
  ++poseVersion_;
  for (Transform* child : children_) child->Invalidate();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  if (Same(p, localPosition_)) return;
  localPosition_ = p;
  Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& r) {
  if (Same(r, localRotation_)) return;
  localRotation_ = r;
  Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (Same(s, localScale_)) return;
  localScale_ = s;
  Invalidate();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

// Each world value is composed exactly as the chain of parents would compose it afresh, so a
// cached value equals a recomputed one bit for bit.
const glm::mat4& Transform::WorldMatrix() const {
  if (stale_ & kWorldMatrix) {
    world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
    stale_ &= static_cast<std::uint8_t>(~kWorldMatrix);
  }
  return world_;
}

const glm::mat4& Transform::InverseWorldMatrix() const {
  if (stale_ & kInverseWorldMatrix) {
    inverseWorld_ = glm::inverse(WorldMatrix());
    stale_ &= static_cast<std::uint8_t>(~kInverseWorldMatrix);
  }
  return inverseWorld_;
}

glm::vec3 Transform::Position() const {
  if (stale_ & kPosition) {
    position_ = parent_ ? glm::vec3(parent_->WorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
    stale_ &= static_cast<std::uint8_t>(~kPosition);
  }
  return position_;
}

glm::quat Transform::Rotation() const {
  if (stale_ & kRotation) {
    rotation_ = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
    stale_ &= static_cast<std::uint8_t>(~kRotation);
  }
  return rotation_;
}

glm::vec3 Transform::LossyScale() const {
  if (stale_ & kLossyScale) {
    lossyScale_ = parent_ ? parent_->LossyScale() * localScale_ : localScale_;
    stale_ &= static_cast<std::uint8_t>(~kLossyScale);
  }
  return lossyScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->InverseWorldMatrix() * glm::vec4(world, 1.0f)) : world);
}

void Transform::SetRotation(const glm::quat& world) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(InverseWorldMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

// The walk begins at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse self-parenting.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent && parent->IsChildOf(*this)) return false;
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Invalidate();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    glm::vec3 scale;
    for (int i = 0; i < 3; ++i) scale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    SetLocalScale(scale);
  }
  // Moving under an inactive parent makes the object inactive in the hierarchy (and back); the
  // components' hooks are left as they were, only the state they read changes.
  owner_.UpdateActiveInHierarchy();
  return true;
}

}  // namespace engine

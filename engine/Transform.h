#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// World values are composed from the parents on demand, so moving a parent moves its children.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return owner_; }

  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const glm::quat& r) { localRotation_ = r; }
  void SetLocalScale(const glm::vec3& s) { localScale_ = s; }
  /// Local rotation from Euler angles in degrees (x, then y, then z as the engine's convention:
  /// applied z, x, y like a yaw-pitch-roll camera).
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 LocalEulerAngles() const;

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  /// World scale as the product of the local scales up the hierarchy (ignores skew).
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 EulerAngles() const;

  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 Forward() const;  ///< world +z of this transform
  glm::vec3 Right() const;    ///< world +x
  glm::vec3 Up() const;       ///< world +y

  Transform* Parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  /// A parent that is this transform or one of its descendants is refused.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  bool IsChildOf(const Transform& ancestor) const;

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

 private:
  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine

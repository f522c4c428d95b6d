#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// World values are composed from the parents when first read and kept until the object or an
// ancestor changes, so moving a parent moves its children and reading a pose costs nothing more
// than the first read after a change.
#include <cstdint>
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
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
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
  const glm::mat4& WorldMatrix() const;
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

  /// Changes whenever the world pose may have changed since it was last read (this transform or
  /// an ancestor moved, turned, scaled or was re-parented); equal values mean the same pose.
  std::uint32_t PoseVersion() const { return poseVersion_; }

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

 private:
  // World values kept since they were last composed. Invariant: a transform with every value
  // stale has a whole subtree with every value stale (reading a value refreshes it up the chain
  // of parents), so a change stops descending where it meets one.
  enum Cached : std::uint8_t {
    kWorldMatrix = 1,
    kInverseWorldMatrix = 2,
    kPosition = 4,
    kRotation = 8,
    kLossyScale = 16,
    kAllCached = 31
  };
  /// The local pose changed or the parent did: every world value of this subtree is stale.
  void Invalidate();
  const glm::mat4& InverseWorldMatrix() const;

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint32_t poseVersion_ = 0;
  mutable std::uint8_t stale_ = kAllCached;
  mutable glm::vec3 position_{0.0f};
  mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 lossyScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverseWorld_{1.0f};
};

}  // namespace engine

#pragma once
// A body that physics moves: the colliders on the same object become its shapes. Positions and
// velocities live on the ground plane; a velocity's y is ignored and the object's height is left
// to the caller (ground height). After each fixed step the body writes its x, z and yaw back to
// the object's transform; a transform moved by game code between steps teleports the body.
#include <glm/glm.hpp>

#include "engine/Component.h"

class b2Body;

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  /// Static: never moves by itself. Kinematic: moves by its velocity and pushes dynamic bodies,
  /// is never pushed. Dynamic: pushed by contacts and forces.
  enum class Type { Static, Kinematic, Dynamic };

  explicit Rigidbody(Type type = Type::Dynamic) : type_(type) {}

  Type BodyType() const { return type_; }
  void SetBodyType(Type type);
  /// World velocity in units per second along x and z (y ignored).
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  /// Degrees per second about the world up axis.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// A force in world x–z applied at the centre of mass during the next step.
  void AddForce(const glm::vec3& force);
  /// Keeps the yaw fixed whatever the contacts do (characters steer themselves).
  bool FixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  /// Velocity lost per second, as a fraction.
  float LinearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);
  /// Total mass of the attached shapes (0 for static and kinematic bodies).
  float Mass() const;
  bool InWorld() const { return body_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  Type type_;
  bool fixedRotation_ = false;
  float linearDamping_ = 0.0f;
  glm::vec3 pendingVelocity_{0.0f};
  float pendingAngular_ = 0.0f;
};

}  // namespace engine

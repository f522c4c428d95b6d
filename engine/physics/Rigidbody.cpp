/*
 * Passes body settings and motion on to a Box2D body while there is one, with scene x and z as
 * Box2D's x and y. Type, damping, rotation lock and velocities are also kept in members, so they
 * can be set before the body exists. Enabling hands the component to the scene's PhysicsWorld, and
 * disabling takes it out again.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>
#include <glm/gtc/constants.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
b2BodyType ToBox2D(Rigidbody::Type type) {
  switch (type) {
    case Rigidbody::Type::Static: return b2_staticBody;
    case Rigidbody::Type::Kinematic: return b2_kinematicBody;
    case Rigidbody::Type::Dynamic: break;
  }
  return b2_dynamicBody;
}
}  // namespace

void Rigidbody::SetBodyType(Type type) {
  type_ = type;
  if (body_) body_->SetType(ToBox2D(type));
}

glm::vec3 Rigidbody::Velocity() const {
  if (!body_) return pendingVelocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, 0.0f, v.y};
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  pendingVelocity_ = {velocity.x, 0.0f, velocity.z};
  if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.z));
}

// Box2D turns counter-clockwise in its (x, y) plane, which is clockwise about our up axis.
float Rigidbody::AngularVelocity() const {
  const float radians = body_ ? body_->GetAngularVelocity() : pendingAngular_;
  return -glm::degrees(radians);
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
  // Stored in Box2D's sense: 90 degrees per second becomes about -1.571 radians, which
  // AngularVelocity() negates back to 90.
  pendingAngular_ = -glm::radians(degreesPerSecond);
  if (body_) body_->SetAngularVelocity(pendingAngular_);
}

void Rigidbody::AddForce(const glm::vec3& force) {
  // Without a body the force is dropped, not kept for later; true wakes a sleeping body.
  if (body_) body_->ApplyForceToCenter(b2Vec2(force.x, force.z), true);
}

void Rigidbody::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (body_) body_->SetFixedRotation(fixed);
}

void Rigidbody::SetLinearDamping(float damping) {
  linearDamping_ = damping;
  if (body_) body_->SetLinearDamping(damping);
}

float Rigidbody::Mass() const { return body_ ? body_->GetMass() : 0.0f; }

void Rigidbody::OnEnable() { PhysicsWorld::Of(GetScene()).AddBody(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

}  // namespace engine

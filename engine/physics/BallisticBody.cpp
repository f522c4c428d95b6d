/*
 * Moves a thrown object one fixed step at a time: velocity first, then position, ground contact
 * and spin. Throw clears the kinematic and resting flags that make Step return early. Step sets
 * the resting flag again once the body has almost stopped on the ground.
 */
#include "engine/physics/BallisticBody.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
// Below these the body settles instead of bouncing for ever in ever smaller hops.
constexpr float kSettleSpeed = 0.3f;
constexpr float kRestSpeed = 0.05f;
}  // namespace

float BallisticBody::FixedStepSeconds() const { return GetTime().FixedDeltaTime(); }

void BallisticBody::Throw(const glm::vec3& linear, const glm::vec3& angular) {
  isKinematic = false;
  velocity = linear;
  angularVelocity = angular;
  grounded_ = false;
  resting_ = false;
}

void BallisticBody::Step(float dt) {
  if (isKinematic || resting_ || !(dt > 0.0f)) return;
  Transform& t = GetTransform();
  const PhysicsWorld& physics = PhysicsWorld::Of(GetScene());
  if (useGravity) velocity.y -= kGravity * gravityScale * dt;
  glm::vec3 p = t.Position() + velocity * dt;
  const float floor = physics.GroundHeight(p.x, p.z) + restHeight;
  grounded_ = p.y <= floor;
  if (grounded_) {
    p.y = floor;
    // Landing at -5 with restitution 0.3 leaves at 1.5; landing at -0.9 gives 0.27, which is below
    // kSettleSpeed and becomes 0.
    if (velocity.y < 0.0f) velocity.y = -velocity.y * restitution;
    if (velocity.y < kSettleSpeed) velocity.y = 0.0f;
    // With friction 4 and a step of 0.02 s, 0.92 is kept. The clamp stops a step above 0.25 s from
    // reversing the motion.
    const float keep = std::max(0.0f, 1.0f - groundFriction * dt);
    velocity.x *= keep;
    velocity.z *= keep;
    angularVelocity *= keep;
  }
  t.SetPosition(p);
  const float spin = glm::length(angularVelocity);
  if (spin > 1e-6f) t.SetRotation(glm::angleAxis(spin * dt, angularVelocity / spin) * t.Rotation());
  if (grounded_ && glm::length(velocity) < kRestSpeed && spin < kRestSpeed) {
    velocity = glm::vec3(0.0f);
    angularVelocity = glm::vec3(0.0f);
    resting_ = true;
  }
}

}  // namespace engine

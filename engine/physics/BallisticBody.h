#pragma once
// A thrown object in full 3D over the ground height field: gravity, spin, bounces and rolling to
// rest. The ground-plane physics cannot lift anything off the plane, so what flies in an arc
// (fragments thrown from a struck node, loot) moves with this instead, once per fixed step.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class BallisticBody : public Component {
 public:
  /// While kinematic the body leaves its transform alone (a script or a tween moves it).
  bool isKinematic = true;
  bool useGravity = true;
  /// World units per second.
  glm::vec3 velocity{0.0f};
  /// Radians per second about each world axis.
  glm::vec3 angularVelocity{0.0f};
  /// Multiplies the scene's 9.81 m/s² downwards.
  float gravityScale = 1.0f;
  /// Share of the downward speed kept as upward speed by a bounce.
  float restitution = 0.3f;
  /// Share of the ground-plane speed and of the spin lost per second while touching the ground.
  float groundFriction = 4.0f;
  /// Height of the object's origin above the ground when it rests (half its size).
  float restHeight = 0.0f;

  /// Gives the body velocities and lets it fly.
  void Throw(const glm::vec3& linear, const glm::vec3& angular);
  /// On the ground with (almost) no speed left.
  bool IsResting() const { return resting_; }
  bool IsGrounded() const { return grounded_; }
  /// Advances by `dt` seconds (FixedUpdate does this with the fixed step).
  void Step(float dt);

 protected:
  void FixedUpdate() override { Step(FixedStepSeconds()); }

 private:
  float FixedStepSeconds() const;
  bool grounded_ = false;
  bool resting_ = false;
};

}  // namespace engine

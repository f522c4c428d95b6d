#pragma once
// The safe area of a zone: a trigger disc at the zone's vision radius that the hero's zone checker
// counts.
#include "engine/Component.h"
#include "engine/physics/CircleCollider.h"

class Zone : public engine::Component {
 public:
  // Authored parts of the zone's own tree (they live as long as it does).
  engine::PartHandle<engine::GameObject> thisTransform;
  engine::PartHandle<engine::CircleCollider> sphereCollider;

  float Radius() const { return sphereCollider ? sphereCollider->Radius() : 0.0f; }
  void SetRadius(float radius) {
    if (sphereCollider) sphereCollider->SetRadius(radius);
  }
};

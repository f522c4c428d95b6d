#pragma once
// The reach of a zone's light: a trigger disc held at the zone's vision radius. Discovery points
// it touches reveal their units.
#include "engine/Component.h"
#include "engine/physics/CircleCollider.h"

class Discoverer : public engine::Component {
 public:
  /// The trigger disc (authored, in the same unit's tree, so it lives as long as this).
  engine::PartHandle<engine::CircleCollider> sphereCollider;

  float Radius() const;
  void SetRadius(float radius);
};

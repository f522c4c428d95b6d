#pragma once
// A disc on the ground plane (a unit's footprint, a sensor's range).
#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Collider {
 public:
  explicit CircleCollider(float radius = 0.5f) : radius_(radius) {}
  float Radius() const { return radius_; }
  /// Takes effect at once; a negative radius is treated as 0.
  void SetRadius(float radius);

 protected:
  const b2Shape& BuildShape(const glm::vec2& scale, const glm::vec2& offset, float angle) override;

 private:
  float radius_;
  b2CircleShape shape_;
};

}  // namespace engine

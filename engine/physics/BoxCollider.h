#pragma once
// A rectangle on the ground plane (a building's footprint, a gate).
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  /// `size` is the full extent along the object's x and z.
  explicit BoxCollider(const glm::vec2& size = glm::vec2(1.0f)) : size_(size) {}
  glm::vec2 Size() const { return size_; }
  /// Takes effect at once; components below a millimetre are raised to it.
  void SetSize(const glm::vec2& size);

 protected:
  const b2Shape& BuildShape(const glm::vec2& scale, const glm::vec2& offset, float angle) override;

 private:
  glm::vec2 size_;
  b2PolygonShape shape_;
};

}  // namespace engine

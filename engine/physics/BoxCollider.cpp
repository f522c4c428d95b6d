/*
 * Turns a full-extent size and the object's scale into a Box2D rectangle.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider::SetSize(const glm::vec2& size) {
  size_ = size;
  Refresh();
}

const b2Shape& BoxCollider::BuildShape(const glm::vec2& scale, const glm::vec2& offset, float angle) {
  // Half extents, with mirrored scales made positive: size 2 at scale -3 gives 3.
  const float hx = std::max(std::abs(size_.x * scale.x) * 0.5f, 5e-4f);
  const float hz = std::max(std::abs(size_.y * scale.y) * 0.5f, 5e-4f);
  shape_.SetAsBox(hx, hz, b2Vec2(offset.x, offset.y), angle);
  return shape_;
}

}  // namespace engine

#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider::SetRadius(float radius) {
  radius_ = std::max(0.0f, radius);
  Refresh();
}

const b2Shape& CircleCollider::BuildShape(const glm::vec2& scale, const glm::vec2& offset, float) {
  // A disc stays a disc: the larger of the two ground-plane scales sizes it.
  shape_.m_radius = std::max(radius_ * std::max(std::abs(scale.x), std::abs(scale.y)), 1e-4f);
  shape_.m_p.Set(offset.x, offset.y);
  return shape_;
}

}  // namespace engine

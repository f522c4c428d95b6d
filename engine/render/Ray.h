#pragma once
#include <glm/glm.hpp>

namespace engine {

// A half-line from an origin along a unit direction: what a camera casts through a screen point.
struct Ray {
  glm::vec3 origin{0.0f};
  /// Unit length when produced by a camera.
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
  /// Distance along the ray to the horizontal plane y = height; false when the ray runs parallel
  /// to it or points away from it.
  bool IntersectHorizontalPlane(float height, float& distance) const {
    if (direction.y > -1e-6f && direction.y < 1e-6f) return false;
    distance = (height - origin.y) / direction.y;
    return distance >= 0.0f;
  }
};

}  // namespace engine

#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;

/// What a ray or a query met on the ground plane.
struct RaycastHit {
  Collider* collider = nullptr;
  /// Where the ray entered the shape; y is the ray origin's height.
  glm::vec3 point{0.0f};
  /// Outward normal of the shape at `point`, on the ground plane.
  glm::vec3 normal{0.0f};
  /// Distance from the ray origin along the ground plane.
  float distance = 0.0f;
};

}  // namespace engine

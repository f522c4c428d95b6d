/*
 * Finds where a ray first meets the ground. Flat ground is solved as one plane. Otherwise the ray
 * is clipped to the heights the ground can have, marched until it is no longer above the surface,
 * and the last step is bisected.
 */
#include "engine/physics/HeightField.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<glm::vec3> ProjectRayOnGround(const HeightField& field, const Ray& ray, float step,
                                            float maxDistance) {
  const float lo = field.MinHeight();
  const float hi = field.MaxHeight();
  if (hi - lo < 1e-6f) {
    float distance = 0.0f;
    if (!ray.IntersectHorizontalPlane(lo, distance) || distance > maxDistance) return std::nullopt;
    glm::vec3 p = ray.GetPoint(distance);
    p.y = lo;
    return p;
  }
  // Only the slab between the lowest and highest ground can hold the crossing.
  float begin = 0.0f;
  float end = maxDistance;
  if (std::abs(ray.direction.y) > 1e-6f) {
    const float tHi = (hi - ray.origin.y) / ray.direction.y;
    const float tLo = (lo - ray.origin.y) / ray.direction.y;
    // From height 10 with direction y -0.5 over ground between 0 and 2, only distances 16 to 20
    // are marched.
    begin = std::max(0.0f, std::min(tHi, tLo));
    end = std::min(maxDistance, std::max(tHi, tLo));
  } else if (ray.origin.y > hi || ray.origin.y < lo) {
    return std::nullopt;
  }
  if (end < begin) return std::nullopt;
  auto above = [&](float t) {
    const glm::vec3 p = ray.GetPoint(t);
    return p.y - field.HeightAt(p.x, p.z);
  };
  step = std::max(step, 1e-3f);
  float previous = begin;
  float previousGap = above(begin);
  // A start at or under the ground counts as the hit.
  if (previousGap <= 0.0f) {
    glm::vec3 p = ray.GetPoint(begin);
    p.y = field.HeightAt(p.x, p.z);
    return p;
  }
  for (float t = std::min(begin + step, end);; t = std::min(t + step, end)) {
    const float gap = above(t);
    if (gap <= 0.0f) {
      float a = previous;
      float b = t;
      // Keeps a above the ground and b at or below it, so b is the answer.
      for (int i = 0; i < 24; ++i) {
        const float m = 0.5f * (a + b);
        (above(m) > 0.0f ? a : b) = m;
      }
      glm::vec3 p = ray.GetPoint(b);
      p.y = field.HeightAt(p.x, p.z);
      return p;
    }
    previous = t;
    previousGap = gap;
    if (t >= end) break;
  }
  return std::nullopt;
}

}  // namespace engine

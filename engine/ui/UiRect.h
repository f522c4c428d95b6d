#pragma once
#include <algorithm>
#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle: `min` is the bottom-left corner (y grows upward), `size` is never
// negative when produced by the canvas.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  /// The overlap of two rectangles; empty (zero size) when they do not meet.
  static UiRect Intersect(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min);
    const glm::vec2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
    return {lo, hi - lo};
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace engine

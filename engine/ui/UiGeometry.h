#pragma once
#include <memory>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// What one graphic draws, in its own rectangle's space: runs of triangles, each with a texture
// (null = untextured). A text with inline icons makes several runs.
struct UiGeometry {
  struct Run {
    std::shared_ptr<const Bitmap> texture;
    std::vector<UiVertex> vertices;
  };
  std::vector<Run> runs;

  void Clear() { runs.clear(); }
  /// The run to append to for `texture` (a new one when the last run has another texture).
  std::vector<UiVertex>& For(const std::shared_ptr<const Bitmap>& texture) {
    if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, {}});
    return runs.back().vertices;
  }
  /// An axis-aligned quad; uv = (u0, v0) at `min`, (u1, v1) at `max`.
  void Quad(const std::shared_ptr<const Bitmap>& texture, const glm::vec2& min, const glm::vec2& max, const glm::vec4& uv,
            const glm::vec4& colour) {
    auto& v = For(texture);
    const UiVertex a{min, {uv.x, uv.y}, colour}, b{{max.x, min.y}, {uv.z, uv.y}, colour};
    const UiVertex c{max, {uv.z, uv.w}, colour}, d{{min.x, max.y}, {uv.x, uv.w}, colour};
    v.insert(v.end(), {a, b, c, a, c, d});
  }
  std::size_t VertexCount() const {
    std::size_t n = 0;
    for (const Run& r : runs) n += r.vertices.size();
    return n;
  }
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

struct UiVertex {
  /// Canvas units; the batch's transform takes them to clip space.
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

// A run of UI triangles that share a texture, a transform and a clip rectangle.
struct UiBatch {
  /// Null draws untextured (the vertex colour alone).
  std::shared_ptr<const Bitmap> texture;
  /// Canvas units to clip space (an orthographic screen for overlays, camera × canvas for world canvases).
  glm::mat4 transform{1.0f};
  /// Scissor in window pixels from the bottom-left (x, y, width, height); only when clipped.
  glm::ivec4 clip{0};
  bool clipped = false;
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
};

// Everything the canvases draw in one frame, in order: the backend draws it after the 3D views.
struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;

  void Clear() {
    vertices.clear();
    batches.clear();
  }
  /// Appends a triangle list, merging into the last batch when it has the same state.
  void Add(const std::shared_ptr<const Bitmap>& texture, const glm::mat4& transform, bool clipped, const glm::ivec4& clip,
           const UiVertex* verts, std::size_t count) {
    if (count == 0) return;
    if (batches.empty() || batches.back().texture != texture || batches.back().transform != transform ||
        batches.back().clipped != clipped || (clipped && batches.back().clip != clip)) {
      UiBatch b;
      b.texture = texture;
      b.transform = transform;
      b.clip = clip;
      b.clipped = clipped;
      b.firstVertex = static_cast<std::uint32_t>(vertices.size());
      batches.push_back(b);
    }
    vertices.insert(vertices.end(), verts, verts + count);
    batches.back().vertexCount += static_cast<std::uint32_t>(count);
  }
};

}  // namespace engine

/*
 * Takes ownership of vertex and index arrays, filters the triangles, then derives a box and
 * bounding sphere from the vertices. Ids come from an atomic counter, so construction on several
 * threads keeps them distinct.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::uint64_t NextMeshId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : id_(NextMeshId()), vertices_(std::move(vertices)), indices_(std::move(indices)) {
  // An index past the vertices would read outside the GPU buffer; such triangles are dropped.
  std::vector<std::uint32_t> kept;
  kept.reserve(indices_.size());
  // Testing i + 2 also drops a trailing one or two indices that form no triangle.
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    if (indices_[i] < vertices_.size() && indices_[i + 1] < vertices_.size() && indices_[i + 2] < vertices_.size())
      kept.insert(kept.end(), {indices_[i], indices_[i + 1], indices_[i + 2]});
  }
  indices_ = std::move(kept);
  ComputeBounds();
}

void Mesh::ComputeBounds() {
  // With no vertices the bounds and radius keep their zero defaults.
  if (vertices_.empty()) return;
  boundsMin_ = boundsMax_ = vertices_.front().position;
  // Vertices that no kept triangle uses still widen the bounds.
  for (const MeshVertex& v : vertices_) {
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
  }
  const glm::vec3 c = BoundsCenter();
  float r2 = 0.0f;
  for (const MeshVertex& v : vertices_) {
    const glm::vec3 d = v.position - c;
    // Squared distances are compared, so one square root at the end is enough.
    r2 = std::max(r2, glm::dot(d, d));
  }
  radius_ = std::sqrt(r2);
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};
};

// Triangles with per-vertex normals and colours, in the model's local space. Immutable once
// handed to a renderer (shared as shared_ptr<const Mesh>); the backend keeps its GPU copy keyed
// by Id() for as long as the mesh lives.
class Mesh {
 public:
  Mesh();
  Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

  /// Unique for the life of the process, so a backend's cache never confuses two meshes.
  std::uint64_t Id() const { return id_; }
  const std::vector<MeshVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  std::size_t TriangleCount() const { return indices_.size() / 3; }
  glm::vec3 BoundsMin() const { return boundsMin_; }
  glm::vec3 BoundsMax() const { return boundsMax_; }
  glm::vec3 BoundsCenter() const { return (boundsMin_ + boundsMax_) * 0.5f; }
  /// Radius of the sphere around BoundsCenter() that holds every vertex.
  float BoundingRadius() const { return radius_; }

 private:
  void ComputeBounds();

  std::uint64_t id_;
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
  float radius_ = 0.0f;
};

}  // namespace engine

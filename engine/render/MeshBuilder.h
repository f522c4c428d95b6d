#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// Procedural low-poly primitives, appended into one mesh with flat-shaded faces. Every shape is
// built in a unit cell (a box of side 1, a cylinder of diameter 1 and height 1 standing on its
// base centre, ...) and then placed by the part's matrix, so recipes only say where and how big.
class MeshBuilder {
 public:
  enum class Shape { Box, Cylinder, Cone, Sphere, Plane, Torus, Wedge, Disc };

  /// Parses a recipe's shape name ("box", "cylinder", ...); false when unknown.
  static bool ParseShape(std::string_view name, Shape& out);

  /// Adds `shape` transformed by `placement`; `segments` is the number of sides of round shapes
  /// (clamped to 3..48), `colour` is the vertex colour of every face.
  void Add(Shape shape, const glm::mat4& placement, const glm::vec4& colour, int segments = 8);
  void AddMesh(const Mesh& mesh, const glm::mat4& placement, const glm::vec4& tint = glm::vec4(1.0f));

  /// A disc on the ground whose colour fades to transparent at the rim: the blob shadow.
  static std::shared_ptr<const Mesh> BlobShadow(int segments = 20);

  std::shared_ptr<const Mesh> Build() const;
  bool Empty() const { return indices_.empty(); }

 private:
  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour);
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& colour);

  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  glm::mat4 placement_{1.0f};
  glm::mat3 normalMatrix_{1.0f};
};

}  // namespace engine

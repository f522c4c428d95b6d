#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh at its object's transform with a material, on the object's layer. Disabled or
// inactive renderers are skipped; the render system culls the rest per camera.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
      : mesh_(std::move(mesh)), material_(std::move(material)) {}

  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

  /// The material as shared with other renderers (null draws with the default material).
  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
  }
  /// This renderer's own copy of its material, cloned on first call so that changing a property
  /// affects no other renderer.
  Material& MaterialInstance();

  /// A soft dark disc on the ground under the object (the game's only shadows).
  bool CastsShadow() const { return castShadow_; }
  void SetCastsShadow(bool cast) { castShadow_ = cast; }
  /// World radius of the blob shadow; 0 derives it from the mesh's footprint and the object's scale.
  float ShadowRadius() const { return shadowRadius_; }
  void SetShadowRadius(float radius) { shadowRadius_ = radius < 0.0f ? 0.0f : radius; }
  /// Where something opaque stands in front of it, the mesh is still seen as a flat silhouette
  /// of this colour (its alpha the strength); alpha 0 (the default) draws nothing hidden. For the
  /// few objects the player must never lose sight of (the hero).
  const glm::vec4& SeeThroughColor() const { return seeThrough_; }
  void SetSeeThroughColor(const glm::vec4& colour) { seeThrough_ = colour; }

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  bool castShadow_ = false;
  float shadowRadius_ = 0.0f;
  glm::vec4 seeThrough_{0.0f};
};

}  // namespace engine

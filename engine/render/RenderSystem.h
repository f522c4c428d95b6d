#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {

class Camera;
class UiSystem;

// Turns the scene's cameras and mesh renderers into backend draws once a frame: per camera (in
// depth order) the renderers on a layer in its culling mask whose bounds touch its view, split
// into an opaque queue (front to back) and a transparent queue (back to front, blob shadows
// first), then the UI canvases on top.
class RenderSystem : public SceneSystem {
 public:
  /// The backend must outlive the system.
  explicit RenderSystem(RenderBackend& backend);

  RenderBackend& Backend() const { return *backend_; }
  /// Pixel size of the window (or the off-screen image); cameras take it as their viewport.
  void SetViewportSize(int width, int height);
  int ViewportWidth() const { return width_; }
  int ViewportHeight() const { return height_; }

  /// Shader values every material sees unless it sets its own.
  ShaderGlobals& Globals() { return globals_; }
  const ShaderGlobals& Globals() const { return globals_; }
  glm::vec3 AmbientColor() const { return ambient_; }
  void SetAmbientColor(const glm::vec3& colour) { ambient_ = colour; }
  /// Darkness of blob shadows (alpha at their centre).
  float ShadowStrength() const { return shadowStrength_; }
  void SetShadowStrength(float strength);

  void Render(Scene& scene) override;

  /// Counts of the last frame, summed over cameras.
  struct Stats {
    std::size_t cameras = 0;
    std::size_t drawn = 0;
    std::size_t culledByLayer = 0;
    std::size_t culledByView = 0;
    std::size_t shadows = 0;
  };
  const Stats& LastStats() const { return stats_; }
  /// The camera drawn first (lowest depth) in the last frame, or null; world canvases use it.
  Camera* MainCamera() const { return mainCamera_; }

 private:
  void DrawCamera(Scene& scene, Camera& camera, const ViewSetup& base, bool first);
  DrawItem Resolve(const Material& material, const glm::mat4& model) const;

  RenderBackend* backend_;
  int width_ = 540;
  int height_ = 960;
  ShaderGlobals globals_;
  glm::vec3 ambient_{0.45f, 0.47f, 0.52f};
  float shadowStrength_ = 0.35f;
  Material defaultMaterial_;
  std::shared_ptr<const Mesh> shadowMesh_;
  std::vector<DrawItem> opaque_;
  std::vector<DrawItem> transparent_;
  std::vector<DrawItem> shadows_;
  std::vector<DrawItem> seeThrough_;
  UiDrawList ui_;
  Stats stats_;
  Camera* mainCamera_ = nullptr;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws through OpenGL 3.3 core on the current context (made by the desktop window): lit,
// vertex-coloured meshes with the built-in material properties, then the UI draw list. GPU copies
// of meshes and bitmaps are kept while their owners live and re-uploaded when a bitmap changes.
class GlRenderBackend : public RenderBackend {
 public:
  /// Needs a current OpenGL 3.3 context; Ok() is false (and Error() says why) when the interface's
  /// shader fails. Only the interface's shader is made here (a first frame of interface alone,
  /// such as the loading screen, waits for nothing more); the 3D views' one is made by PrepareViews.
  GlRenderBackend();
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  bool Ok() const { return ok_; }
  /// Makes the 3D views' shader unless made; false (Ok() too, and Error() says why) when it fails.
  /// DrawView calls it; a program calls it after its first frame to report a failure at start-up.
  bool PrepareViews();
  const std::string& Error() const { return error_; }

  const char* Name() const override { return "opengl"; }
  void BeginFrame(int width, int height) override;
  void DrawView(const ViewSetup& view, const std::vector<DrawItem>& opaque, const std::vector<DrawItem>& transparent) override;
  void DrawUi(const UiDrawList& list) override;
  void EndFrame() override;
  bool ReadPixels(Bitmap& out) override;

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct GpuTexture {
    std::weak_ptr<const Bitmap> owner;
    unsigned id = 0;
    std::uint64_t version = 0;
  };
  const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  unsigned Texture(const std::shared_ptr<const Bitmap>& bitmap);
  using Items = std::vector<DrawItem>::const_iterator;
  /// Draws the items; `silhouettes` draws each as its flat see-through colour instead.
  void DrawItems(Items begin, Items end, bool silhouettes = false);
  void Purge();

  bool ok_ = false;
  std::string error_;
  int width_ = 1, height_ = 1;
  unsigned meshProgram_ = 0, uiProgram_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0;
  unsigned white_ = 0;
  std::map<std::uint64_t, GpuMesh> meshes_;
  std::map<std::uint64_t, GpuTexture> textures_;
  int frame_ = 0;
  // Mesh uniforms.
  int uModel_ = -1, uViewProj_ = -1, uBase_ = -1, uEmission_ = -1, uFresnel_ = -1, uFresnelPower_ = -1, uFill_ = -1,
      uMinY_ = -1, uMaxY_ = -1, uLit_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uCamPos_ = -1,
      uRadialMask_ = -1, uMaskCount_ = -1, uMaskPositions_ = -1, uMaskRadii_ = -1, uEdgeColor_ = -1, uEdgePower_ = -1,
      uSeeThrough_ = -1;
  int uUiTransform_ = -1, uUiTexture_ = -1;
};

}  // namespace engine

#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// One mesh to draw with its resolved shader values.
struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  glm::mat4 model{1.0f};
  glm::vec4 baseColor{1.0f};
  glm::vec4 emission{0.0f};
  glm::vec4 fresnelColor{0.0f};
  float fresnelPower = 0.0f;
  /// Fraction of the height between minY and maxY (world units) that is shown; 1 shows all.
  float fill = 1.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
  bool lit = true;
  /// Lit circles on the ground ("_RadialMask" 1): outside every circle of the view the surface is
  /// dimmed, and the circles' rims glow in "_EdgeColor" over a width of "_EdgePower" world units.
  bool radialMask = false;
  glm::vec4 edgeColor{0.0f};
  float edgePower = 0.0f;
  /// Distance from the camera (sorting key of both queues).
  float depth = 0.0f;
  /// Alpha above 0: an opaque item that shows as a flat silhouette of this colour where others
  /// hide it. Such items come last in the opaque queue.
  glm::vec4 seeThrough{0.0f};
};

// What a camera's view shares across its draws.
struct ViewSetup {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  /// Direction the light travels (unit length).
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
  glm::vec3 lightColor{1.0f};
  glm::vec3 ambientColor{0.4f};
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  /// The first view of a frame clears colour and depth; later ones clear depth only.
  bool clearColorBuffer = true;
  /// Lit circles on the ground plane (x, z of each centre; radius in world units), from the
  /// global arrays "GlobalPositions" and "GlobalRadiuses". At most kMaxMasks are used.
  static constexpr int kMaxMasks = 8;
  std::vector<glm::vec4> maskPositions;
  std::vector<float> maskRadii;
};

// Draws what the render system decided. The null backend records; the OpenGL backend draws.
// All calls come from the main thread, between BeginFrame and EndFrame.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* Name() const = 0;
  virtual void BeginFrame(int width, int height) = 0;
  /// Opaque items are sorted front to back, transparent ones back to front (shadows first). The
  /// opaque items that show through what hides them (`seeThrough`) come after all the others.
  virtual void DrawView(const ViewSetup& view, const std::vector<DrawItem>& opaque,
                        const std::vector<DrawItem>& transparent) = 0;
  virtual void DrawUi(const UiDrawList& list) = 0;
  virtual void EndFrame() = 0;
  /// Copies the last finished frame, rows from the top; false when the backend has no pixels.
  virtual bool ReadPixels(Bitmap& out) {
    (void)out;
    return false;
  }
};

}  // namespace engine

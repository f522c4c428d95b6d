#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/Ray.h"

namespace engine {

// A perspective camera looking along its object's forward (+z) with +x to the right of the
// screen. The render system draws the objects whose layer is in its culling mask.
//
// Viewport coordinates run from (0, 0) at the bottom-left to (1, 1) at the top-right of the
// camera's view; screen coordinates are the same in pixels of the viewport size. The z of a
// viewport or screen point is the distance in front of the camera in world units (negative
// behind it).
class Camera : public Component {
 public:
  static constexpr std::uint32_t kEverything = 0xffffffffu;

  /// Vertical field of view in degrees.
  float FieldOfView() const { return fieldOfView_; }
  /// Clamped into (1, 179) degrees.
  void SetFieldOfView(float degrees);
  float NearClipPlane() const { return near_; }
  float FarClipPlane() const { return far_; }
  /// A far plane not beyond the near plane is pushed just past it.
  void SetClipPlanes(float nearPlane, float farPlane);

  /// Width over height; follows the viewport size unless set explicitly.
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0.0f; }

  /// Pixel size of the view, kept up to date by the render system (tests set it directly).
  void SetViewportSize(int width, int height);
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }

  /// Bit n set: objects on layer n are drawn.
  std::uint32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  /// Layers outside 0..31 are never drawn.
  bool SeesLayer(int layer) const;

  /// Cameras draw in increasing depth; a later camera draws over an earlier one.
  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  /// Colour the view is cleared to before this camera draws (only the first camera clears).
  glm::vec4 ClearColor() const { return clearColor_; }
  void SetClearColor(const glm::vec4& colour) { clearColor_ = colour; }

  /// Kept until the camera's object or one of its ancestors moves.
  const glm::mat4& ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
  /// The view and projection as they are now, for projecting many points.
  CameraView View() const;

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// The world point at viewport (x, y) and distance z in front of the camera.
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  glm::vec2 ScreenToViewportPoint(const glm::vec2& screen) const;

  /// True when a sphere overlaps the view frustum (conservative: used to skip drawing).
  bool SphereInView(const glm::vec3& center, float radius) const;

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float aspect_ = 0.0f;
  int pixelWidth_ = 540;
  int pixelHeight_ = 960;
  std::uint32_t cullingMask_ = kEverything;
  int depth_ = 0;
  glm::vec4 clearColor_{0.45f, 0.66f, 0.82f, 1.0f};
  mutable glm::mat4 view_{1.0f};
  mutable std::uint32_t viewPose_ = 0;  // the transform's pose version view_ was built at
  mutable bool viewBuilt_ = false;
};

}  // namespace engine

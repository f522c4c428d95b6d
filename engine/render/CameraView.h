#pragma once
// A camera's view and projection taken once, so that many points (every unit a culling pass
// checks) are projected without rebuilding the matrices for each.
#include <glm/glm.hpp>

namespace engine {

struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  int pixelWidth = 1;
  int pixelHeight = 1;

  /// Viewport (0, 0) bottom-left to (1, 1) top-right; z is the distance in front of the camera.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  /// The viewport point in pixels of the view.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

}  // namespace engine

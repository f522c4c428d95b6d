/*
 * Projects a world point through the stored view and projection, first to viewport fractions and
 * then to pixels.
 */
#include "engine/render/CameraView.h"

#include <cmath>

namespace engine {

glm::vec3 CameraView::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 eye = view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projection * eye;
  const float depth = -eye.z;
  // Under perspective, w nears 0 in the camera's own plane, where dividing would blow up.
  if (std::abs(clip.w) < 1e-7f) return {0.5f, 0.5f, depth};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth), v.y * static_cast<float>(pixelHeight), v.z};
}

}  // namespace engine

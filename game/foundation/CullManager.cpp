/*
 * Tests positions against the camera's viewport widened by fractional margins, and tells units
 * when their result flips. The visible state is kept by each unit, not here, so a pass compares
 * the fresh result with the unit's own answer. Single queries and the pass share one bounds test.
 */
#include "game/foundation/CullManager.h"

#include "engine/Screen.h"

// Scales in place, so a second call would compound; the flag set here keeps Start from rescaling
// again. On a 540-pixel-wide screen a left margin of 100 becomes 50.
void CullManager::RescaleToScreen(int width, int height) {
  offsetPixel.x *= static_cast<float>(width) / kReferenceWidth;
  offsetPixel.y *= static_cast<float>(width) / kReferenceWidth;
  offsetPixel.z *= static_cast<float>(height) / kReferenceHeight;
  offsetPixel.w *= static_cast<float>(height) / kReferenceHeight;
  rescaled_ = true;
}

void CullManager::Start() {
  if (!rescaled_) RescaleToScreen(engine::Screen::Width(), engine::Screen::Height());
}

float CullManager::WidthPadding(float amount) {
  return static_cast<float>(engine::Screen::Width()) * amount / kReferenceWidth;
}

float CullManager::HeightPadding(float amount) {
  return static_cast<float>(engine::Screen::Height()) * amount / kReferenceHeight;
}

bool CullManager::IsVisibleByScreen(const glm::vec3& position, float offset) const {
  const engine::Camera* camera = cullCamera.Get();
  return camera && IsVisibleIn(camera->View(), position, offset);
}

// With offsetPercent.x 0.1 and offset 0.05, x is accepted down to -0.15.
bool CullManager::IsVisibleIn(const engine::CameraView& view, const glm::vec3& position, float offset) const {
  const glm::vec3 v = view.WorldToViewportPoint(position);
  return v.x >= -(offsetPercent.x + offset) && v.x <= 1.0f + offsetPercent.y + offset &&
         v.y >= -(offsetPercent.z + offset) && v.y <= 1.0f + offsetPercent.w + offset;
}

// Ignores the margins, so a position Check counts as visible can fail here.
bool CullManager::IsVisibleByScreenEdge(const glm::vec3& position) const {
  const engine::Camera* camera = cullCamera.Get();
  if (!camera) return false;
  const glm::vec3 s = camera->WorldToScreenPoint(position);
  return s.x >= 0.0f && s.x <= static_cast<float>(camera->PixelWidth()) && s.y >= 0.0f &&
         s.y <= static_cast<float>(camera->PixelHeight());
}

void CullManager::Check() {
  const engine::Camera* camera = cullCamera.Get();
  // Calling an empty std::function would throw; without a camera, units keep their last state.
  if (!Cullables || !camera) return;
  // A unit's visibility change spawns or returns its model, which never moves the camera, so one
  // view serves the whole pass.
  const engine::CameraView view = camera->View();
  Cullables([&](ICullable& unit) {
    if (unit.SkipCulling()) return;
    const bool visible = IsVisibleIn(view, unit.GetPosition(), unit.CullOffset());
    if (visible != unit.IsVisibleByCullSystem()) unit.OnVisibilityChanged(visible);
  });
}

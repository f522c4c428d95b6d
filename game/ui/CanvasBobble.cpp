/*
 * Hangs a widget's canvas under a unit's anchor and sets its rotation again late in each frame,
 * after the unit has moved, so that the parent's turning never shows.
 */
#include "game/ui/CanvasBobble.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "game/foundation/CameraManager.h"

namespace {
// Null while there is no camera manager or its camera is gone; Face then leaves the rotation as it
// is.
const engine::Transform* GameCameraTransform() {
  if (!CameraManager::THIS) return nullptr;
  engine::GameObject* camera = CameraManager::THIS->gameCameraTransform.Get();
  return camera ? &camera->GetTransform() : nullptr;
}
}  // namespace

void CanvasBobble::SetFollowTarget(engine::Transform& target, engine::CanvasRenderMode mode, int sortOrder, float scale) {
  (void)mode;
  engine::Transform& self = GetTransform();
  self.SetParent(&target, false);
  // Set after the parenting, because these values are relative to the target.
  self.SetLocalPosition(glm::vec3(0.0f));
  self.SetLocalScale(glm::vec3(scale));
  if (engine::Canvas* c = canvas.Get()) {
    c->SetMode(engine::CanvasRenderMode::WorldSpace);
    c->SetSortOrder(sortOrder);
  }
  following_ = true;
  // Turns the widget at once, so its first frame does not show the target's rotation.
  Face();
}

void CanvasBobble::LateUpdate() {
  if (following_) Face();
}

// The unit under it turns as it walks; the widget never does.
void CanvasBobble::Face() {
  if (!lookAtCamera) {
    GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f))));
    return;
  }
  if (const engine::Transform* camera = GameCameraTransform()) GetTransform().SetRotation(camera->Rotation());
}

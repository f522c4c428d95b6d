/*
 * Eases the field of view each frame and switches between the game and menu cameras. Start sets
 * the camera, target and current value alike, so no easing happens until the target changes.
 * Cameras, follower and shaker are held by handle and skipped when gone.
 */
#include "game/foundation/CameraManager.h"

#include <algorithm>

#include "engine/Time.h"

void CameraManager::Start() {
  if (engine::Camera* camera = gameCamera.Get()) camera->SetFieldOfView(defaultFOV);
  TargetFOV = defaultFOV;
  currentFOV = defaultFOV;
}

void CameraManager::Update() {
  // At speed 2 a 0.02 s frame closes 4% of the gap, so 30 toward 40 becomes 30.4. The clamp stops
  // a frame longer than 0.5 s from overshooting.
  const float f = std::clamp(GetTime().DeltaTime() * fovSpeed, 0.0f, 1.0f);
  currentFOV += (TargetFOV - currentFOV) * f;
  if (engine::Camera* camera = gameCamera.Get()) camera->SetFieldOfView(currentFOV);
}

bool CameraManager::GameCameraEnabled() const {
  const engine::Camera* camera = gameCamera.Get();
  return camera && camera->Enabled();
}

void CameraManager::SetGameCameraEnabled(bool enabled) {
  if (auto* c = gameCamera.Get()) c->SetEnabled(enabled);
  if (auto* c = uiCamera.Get()) c->SetEnabled(enabled);
  if (auto* c = menuCamera.Get()) c->SetEnabled(!enabled);
  for (CanvasBinding& binding : canvasUpdateList) binding.camera = enabled ? uiCamera : menuCamera;
}

glm::vec3 CameraManager::GameCameraPosition() const {
  // Without a rig the position reads as the origin.
  const engine::GameObject* t = gameCameraTransform.Get();
  return t ? t->GetTransform().Position() : glm::vec3(0.0f);
}

glm::vec2 CameraManager::GameCameraPositionXZ() const {
  const glm::vec3 p = GameCameraPosition();
  return {p.x, p.z};
}

void CameraManager::OnLeveLoad() {
  OnboardingDelayTween.Kill();
  if (Follower* f = camFollower.Get()) f->OnKill();
  if (Shaker* s = camShaker.Get()) s->ClearShake();
}

void CameraManager::OnLeveLoadFinished() {
  if (Follower* f = camFollower.Get()) f->Snap();
}

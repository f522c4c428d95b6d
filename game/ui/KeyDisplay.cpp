/*
 * Hangs a key counter on a portal, updates its text and plays its punch; parts whose handles are
 * empty are skipped.
 */
#include "game/ui/KeyDisplay.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

void KeyDisplay::Follow(engine::Transform& portal, const glm::vec3& localPosition) {
  SetFollowTarget(portal, engine::CanvasRenderMode::WorldSpace, 20, kScale);
  // Set after the target is, because the position is relative to the portal.
  GetTransform().SetLocalPosition(localPosition);
  if (engine::Image* image = icon.Get()) {
    const engine::UiSystem* ui = GetScene().GetSystem<engine::UiSystem>();
    // Without a UI system or a "key" icon, the image keeps the sprite it has.
    if (const engine::Sprite* key = ui ? ui->FindIcon("key") : nullptr) image->SetSprite(*key);
  }
}

void KeyDisplay::Show(int placed, int total) {
  if (engine::Text* amount = amountTMP.Get()) amount->SetText(std::to_string(placed) + "/" + std::to_string(total));
}

std::string KeyDisplay::Text() const {
  const engine::Text* amount = amountTMP.Get();
  return amount ? amount->GetText() : std::string();
}

void KeyDisplay::Punch(float duration) {
  engine::GameObject* pivot = punchPivot.Get();
  if (!pivot) return;
  engine::TweenManager& tweens = GetScene().Tweens();
  // Ends a punch still running, so that two never drive the same scale.
  tweens.Kill(&pivot->GetTransform(), true);
  tweens.PunchScale(pivot->GetTransform(), glm::vec3(0.25f), duration).SetUnscaled();
}

engine::GameObject& KeyDisplay::FlightTarget() {
  engine::Image* image = icon.Get();
  return image ? image->Owner() : Owner();
}

void KeyDisplay::ResetDisplay() {
  if (engine::GameObject* pivot = punchPivot.Get()) {
    // The tween goes first, or it could overwrite the restored scale on its next step.
    GetScene().Tweens().Kill(&pivot->GetTransform());
    pivot->GetTransform().SetLocalScale(glm::vec3(1.0f));
  }
  StopFollowing();
}

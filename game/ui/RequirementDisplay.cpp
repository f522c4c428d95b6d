/*
 * Shows a named icon and a number on a sign that follows a target, with ShowTool and ShowKeys both
 * going through Show.
 */
#include "game/ui/RequirementDisplay.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/UiSystem.h"

void RequirementDisplay::Follow(engine::Transform& target, float up) {
  SetFollowTarget(target, engine::CanvasRenderMode::WorldSpace, 20, kScale);
  GetTransform().SetLocalPosition({0.0f, up, 0.0f});
}

// Tool levels read from 1, as the badges show them.
void RequirementDisplay::ShowTool(ToolType tool, bool locked) {
  Show(locked ? "lock" : "up", std::to_string(static_cast<int>(tool) + 1));
}

void RequirementDisplay::ShowKeys(int required) { Show("key", std::to_string(required)); }

// The icon keeps its last sprite and visibility; the next Show sets both again.
void RequirementDisplay::ResetDisplay() {
  if (engine::Text* amount = amountTMP.Get()) amount->SetText("");
  StopFollowing();
}

void RequirementDisplay::Show(const char* iconName, const std::string& text) {
  if (engine::Text* amount = amountTMP.Get()) amount->SetText(text);
  engine::Image* image = icon.Get();
  if (!image) return;
  const engine::UiSystem* ui = GetScene().GetSystem<engine::UiSystem>();
  const engine::Sprite* sprite = ui ? ui->FindIcon(iconName) : nullptr;
  // With no UI system or no icon of that name the image is hidden, so an old icon never stands
  // beside the new number.
  image->Owner().SetActive(sprite != nullptr);
  if (sprite) image->SetSprite(*sprite);
}

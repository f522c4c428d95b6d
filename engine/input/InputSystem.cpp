/*
 * Hands the pointer events queued since the last frame to the UI first. A press the UI takes stops
 * there; other events drive the joystick, and those the UI did not handle are kept for the game.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

namespace engine {

void InputSystem::SetScreenSize(int width, int height) {
  joystick_.SetRadius(0.15f * static_cast<float>(std::min(std::max(width, 1), std::max(height, 1))));
}

void InputSystem::Input(Scene& scene) {
  game_.clear();
  UiSystem* ui = scene.GetSystem<UiSystem>();
  const std::vector<PointerInput> events = std::move(pending_);
  pending_.clear();
  for (const PointerInput& e : events) {
    const bool byUi = ui && ui->HandlePointer(scene, e);
    // Moves and releases still reach the joystick when the UI handled them, so a held stick cannot
    // get stuck.
    if (byUi && e.kind == PointerInput::Kind::Down) continue;
    switch (e.kind) {
      case PointerInput::Kind::Down: joystick_.Press(e.id, e.position); break;
      case PointerInput::Kind::Move: joystick_.Move(e.id, e.position); break;
      case PointerInput::Kind::Up:
      case PointerInput::Kind::Cancel: joystick_.Release(e.id); break;
    }
    if (!byUi) game_.push_back(e);
  }
  const float x = (keys_[3] ? 1.0f : 0.0f) - (keys_[2] ? 1.0f : 0.0f);
  const float y = (keys_[0] ? 1.0f : 0.0f) - (keys_[1] ? 1.0f : 0.0f);
  joystick_.SetKeys({x, y});
}

}  // namespace engine

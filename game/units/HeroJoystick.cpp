/*
 * Looks the window's stick up again on each query, so no pointer to it is kept here.
 */
#include "game/units/HeroJoystick.h"

#include "engine/Scene.h"
#include "engine/input/InputSystem.h"

namespace {
const engine::VirtualJoystick* WindowStick(const engine::Component& component) {
  const auto* input = component.GetScene().GetSystem<engine::InputSystem>();
  return input ? &input->Joystick() : nullptr;
}
}  // namespace

bool HeroJoystick::Active() const {
  const engine::VirtualJoystick* stick = WindowStick(*this);
  return stick && stick->Active();
}

// Checks Active first, so a released stick gives zero whatever direction it still reports.
glm::vec2 HeroJoystick::Direction() const {
  const engine::VirtualJoystick* stick = WindowStick(*this);
  return stick && stick->Active() ? stick->Direction() : glm::vec2(0.0f);
}

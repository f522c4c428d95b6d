#pragma once
// The bot's thumb on the stick: held toward a direction or let go, read by the hero exactly as
// the window's stick is.
#include <glm/glm.hpp>

#include "game/units/HeroJoystick.h"

class BotStick : public HeroJoystick {
 public:
  /// Holds the stick toward `direction` (screen right, screen up), clamped to the rim.
  void Hold(glm::vec2 direction) {
    const float length = glm::length(direction);
    if (length < 1e-4f) return Release();
    held_ = true;
    direction_ = length > 1.0f ? direction / length : direction;
  }
  void Release() {
    held_ = false;
    direction_ = glm::vec2(0.0f);
  }
  bool Active() const override { return held_; }
  glm::vec2 Direction() const override { return direction_; }

 private:
  bool held_ = false;
  glm::vec2 direction_{0.0f};
};

#pragma once
// The stick the hero walks by. This one reads the window's on-screen stick (a drag, or the arrow
// keys) through the scene's input system; a scene without one (the headless game) leaves the hero
// standing. Anything else that steers the hero (a scripted player, a bot) derives from it and is
// handed to Player::joystick.
#include <glm/glm.hpp>

#include "engine/Component.h"

class HeroJoystick : public engine::Component {
 public:
  /// True while the stick is held.
  virtual bool Active() const;
  /// Screen right and screen up, length in [0, 1].
  virtual glm::vec2 Direction() const;
};

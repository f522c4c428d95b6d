#pragma once
#include <functional>

#include "engine/Component.h"

// Lets an animation frame trigger game logic: the animation calls OnInvoke at its marked frame
// (the moment a tool swing connects) and the unit's handler in `hitEvent` runs.
class UnitAnimatorInvoker : public engine::Component {
 public:
  /// Set by the unit that owns the animation; empty raises nothing.
  std::function<void()> hitEvent;

  /// Raises `hitEvent`; called from the animation's event.
  void OnInvoke() {
    if (hitEvent) hitEvent();
  }
};

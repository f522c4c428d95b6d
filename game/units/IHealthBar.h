#pragma once
// The health bar floating over a character. The bar component of the interface layer implements
// it; a character finds it on the clone its health-bar pool hands out.
#include <functional>
#include <string>

#include "engine/Transform.h"

class IHealthBar {
 public:
  virtual ~IHealthBar() = default;
  /// Clears what a character set, before the bar goes back to its pool.
  virtual void ResetBar() = 0;
  /// Floats the bar over `target`; `topArrow` adds the pointer under it.
  virtual void Follow(engine::Transform& target, bool topArrow) = 0;
  /// `fill` in 0..1; `animate` false sets it at once.
  virtual void SetFill(float fill, bool animate) = 0;
  virtual void SetText(const std::string& text) = 0;
  /// Fades the bar out after `delay` s and then runs `onFaded` (which returns it to its pool).
  virtual void FadeOut(float delay, std::function<void()> onFaded) = 0;
  /// Stops a pending or running fade and shows the bar fully again.
  virtual void CancelFade() = 0;
};

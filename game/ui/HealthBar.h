#pragma once
// The health bar floating over a character: the health in a fill with a trail behind it (white as
// it drops, the heal colour as it grows) and the amount in numbers.
#include <functional>
#include <string>

#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasBobble.h"
#include "game/units/IHealthBar.h"

class HealthBar : public CanvasBobble, public IHealthBar {
 public:
  static constexpr float kFillSeconds = 0.15f;
  /// World units per canvas unit.
  static constexpr float kScale = 0.006f;

  engine::PartHandle<engine::Image> fillImage;
  engine::PartHandle<engine::Image> lateFillImage;
  engine::PartHandle<engine::Image> lateFillImageColored;
  engine::PartHandle<engine::Text> amountTMP;
  engine::PartHandle<engine::CanvasGroup> canvasGroup;
  engine::PartHandle<engine::GameObject> scalePivot;
  engine::PartHandle<engine::GameObject> topArrow;
  engine::PartHandle<engine::GameObject> bottomArrow;

  float Fill() const;

  // IHealthBar
  void ResetBar() override;
  void Follow(engine::Transform& target, bool top) override;
  void SetFill(float fill, bool animate) override;
  void SetText(const std::string& text) override;
  void FadeOut(float delay, std::function<void()> onFaded) override;
  void CancelFade() override;

 protected:
  void OnDestroy() override;

 private:
  void KillFills();
  engine::TweenHandle TweenFill(engine::Image& image, float to, float delay);

  engine::TweenHandle fill_;
  engine::TweenHandle lateFill_;
  engine::TweenHandle fade_;
  engine::TweenHandle shrink_;
};

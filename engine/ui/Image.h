#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A sprite (or a plain colour without one) stretched over the rectangle. Sliced keeps the
// sprite's border unstretched; Filled shows only `fillAmount` of it, cut horizontally,
// vertically or by a sweep around the centre (progress bars, cooldown rings).
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  using FillOrigin = int;

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  Type GetType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  float FillAmount() const { return fillAmount_; }
  /// Clamped into [0, 1].
  void SetFillAmount(float amount);
  bool FillClockwise() const { return clockwise_; }
  void SetFillClockwise(bool clockwise) { clockwise_ = clockwise; }
  /// Canvas units per sprite pixel of the sliced border.
  void SetBorderScale(float scale) { borderScale_ = scale; }

  void Populate(UiGeometry& out, float pixelsPerUnit) override;

 private:
  void PopulateSliced(UiGeometry& out, const glm::vec2& size);
  void PopulateFilled(UiGeometry& out, const glm::vec2& size);

  Sprite sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool clockwise_ = true;
  float borderScale_ = 1.0f;
};

}  // namespace engine

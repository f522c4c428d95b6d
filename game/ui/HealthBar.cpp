/*
 * Animates the bar with four tweens kept as handles: the fill, its trail, the fade of the canvas
 * group and the shrink of the pivot. SetFill and FadeOut first stop the earlier tweens of their
 * own kind, so an old animation does not write over a new one. Parts are looked up through their
 * handles at each use, and a missing part is skipped. ResetBar brings a used bar back to full,
 * opaque, textless and following nothing.
 */
#include "game/ui/HealthBar.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"

namespace {
constexpr float kFadeSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.15f;
constexpr glm::vec4 kWhite(1.0f);
constexpr const char* kAnchorName = "Anchor bar";
}  // namespace

float HealthBar::Fill() const {
  const engine::Image* fill = fillImage.Get();
  return fill ? fill->FillAmount() : 0.0f;
}

// The tweens run in the scene's tween system, outside this component, so they are stopped here
// before the bar goes.
void HealthBar::OnDestroy() {
  KillFills();
  fade_.Kill();
  shrink_.Kill();
}

void HealthBar::KillFills() {
  fill_.Kill();
  lateFill_.Kill();
}

void HealthBar::ResetBar() {
  CancelFade();
  SetFill(1.0f, false);
  SetText("");
  StopFollowing();
}

void HealthBar::Follow(engine::Transform& target, bool top) {
  if (engine::GameObject* arrow = topArrow.Get()) arrow->SetActive(top);
  if (engine::GameObject* arrow = bottomArrow.Get()) arrow->SetActive(!top);
  // A character's model carries the anchor its bars float at; the bar hangs there, over the load
  // bar, rather than at the character's feet.
  engine::GameObject* anchor = target.Owner().FindChild(kAnchorName);
  // A target without the anchor is followed directly.
  SetFollowTarget(anchor ? anchor->GetTransform() : target, engine::CanvasRenderMode::WorldSpace, 0, kScale);
}

// Both fills are animated through here, so they share duration and easing and differ just in their
// delay.
engine::TweenHandle HealthBar::TweenFill(engine::Image& image, float to, float delay) {
  return GetScene()
      .Tweens()
      .Property(image, [](engine::Image& i) { return i.FillAmount(); }, [](engine::Image& i, float v) { i.SetFillAmount(v); },
                to, kFillSeconds)
      .SetDelay(delay)
      .SetEase(engine::Ease::OutQuad);
}

// A drop shows at once in the fill with a white trail catching up; a heal leads with the heal
// colour and the fill follows it.
void HealthBar::SetFill(float fill, bool animate) {
  // NaN and infinity count as empty; a NaN would pass through std::clamp unchanged.
  const float value = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
  engine::Image* main = fillImage.Get();
  engine::Image* late = lateFillImage.Get();
  engine::Image* colored = lateFillImageColored.Get();
  // Stopped before either path below: a tween still running would overwrite an amount set
  // directly.
  KillFills();
  if (!animate || !main || !late) {
    if (main) main->SetFillAmount(value);
    if (late) late->SetFillAmount(value);
    if (colored) colored->Owner().SetActive(false);
    return;
  }
  // Compared with the amount on screen, which may be partway through a stopped tween. An equal
  // value takes the heal path.
  const bool decreasing = value < main->FillAmount();
  if (colored) {
    const VisualData* visual = SSingleton<VisualData>::THIS;
    colored->SetColor(decreasing || !visual ? kWhite : visual->healColor);
    colored->Owner().SetActive(true);
  }
  // One fill starts at once and the other waits for it. Dropping from 1.0 to 0.4, the main fill
  // moves from 0 to 0.15 s and the trail from 0.15 to 0.3 s; a heal swaps the two.
  fill_ = TweenFill(*main, value, decreasing ? 0.0f : kFillSeconds);
  lateFill_ = TweenFill(*late, value, decreasing ? kFillSeconds : 0.0f);
  // Whichever of the two ends last hides the trail.
  const engine::PartHandle<engine::Image> trail = lateFillImageColored;
  (decreasing ? lateFill_ : fill_).OnComplete([trail] {
    if (engine::Image* t = trail.Get()) t->Owner().SetActive(false);
  });
}

void HealthBar::SetText(const std::string& text) {
  if (engine::Text* amount = amountTMP.Get()) amount->SetText(text);
}

void HealthBar::FadeOut(float delay, std::function<void()> onFaded) {
  // Restores full scale and alpha first, so a repeated call starts again from a visible bar. The
  // shrink (0.15 s) ends before the fade (0.2 s) that reports completion.
  CancelFade();
  if (engine::CanvasGroup* group = canvasGroup.Get())
    fade_ = GetScene()
                .Tweens()
                .Property(*group, [](engine::CanvasGroup& g) { return g.alpha; },
                          [](engine::CanvasGroup& g, float a) { g.alpha = a; }, 0.0f, kFadeSeconds)
                .SetDelay(delay)
                .SetEase(engine::Ease::OutSine)
                .OnComplete(std::move(onFaded));
  if (engine::GameObject* pivot = scalePivot.Get())
    shrink_ = GetScene()
                  .Tweens()
                  .Scale(pivot->GetTransform(), glm::vec3(0.0f), kShrinkSeconds)
                  .SetDelay(delay)
                  .SetEase(engine::Ease::InBack);
}

void HealthBar::CancelFade() {
  // The tweens are stopped before the values are restored, or they would go on changing them.
  fade_.Kill();
  shrink_.Kill();
  if (engine::GameObject* pivot = scalePivot.Get()) pivot->GetTransform().SetLocalScale(glm::vec3(1.0f));
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
}

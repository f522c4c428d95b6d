#include "game/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/world/LevelManager.h"

namespace {
constexpr float kFillSeconds = 0.1f;
constexpr float kResizeSeconds = 0.15f;
// Room around a label and a status line inside the panel.
constexpr float kLabelRoom = 130.0f;
constexpr float kStatusRoom = 70.0f;
// Room a shown label keeps from the panel's rounded ends while the panel grows to it.
constexpr float kHeldRoom = 20.0f;
constexpr glm::vec3 kDarkInk{0.16f, 0.11f, 0.04f};
constexpr glm::vec4 kDarkOutline{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kLightOutline{1.0f, 0.97f, 0.88f, 0.75f};
// Outline width in canvas units: a bar is drawn small, so a thinner one disappears on screen.
constexpr float kOutline = 5.0f;

void Show(const engine::PartHandle<engine::GameObject>& part, bool state) {
  if (engine::GameObject* o = part.Get()) o->SetActive(state);
}
void Write(const engine::PartHandle<engine::Text>& part, const std::string& text) {
  if (engine::Text* t = part.Get()) t->SetText(text);
}
// The colours of a shown and of a hidden label, [0] and [1] as their name says: the label of a
// bar in status mode gives way to its status line.
glm::vec4 VisInvis(bool shown) {
  const VisualData* visual = SSingleton<VisualData>::THIS;
  // Without the visual data, or with fewer than two colours in it, a shown label is opaque white
  // and a hidden one is white with zero alpha.
  if (!visual || visual->levelBarVisInvis.size() < 2) return shown ? glm::vec4(1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  return visual->levelBarVisInvis[shown ? 0 : 1];
}
}  // namespace

ProgressBar::Ink ProgressBar::LabelInk(const glm::vec4& colour, float fill) {
  // The label sits in the middle of the bar: the fill is behind it once it passes half, the dark
  // track before. The ink is whichever of white and dark stands out more from what is behind.
  if (fill < 0.5f) return {glm::vec3(1.0f), kDarkOutline};
  const auto luminance = [](const glm::vec3& c) {
    const auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
  };
  const float behind = luminance(glm::vec3(colour));
  const float againstWhite = 1.05f / (behind + 0.05f);
  const float againstDark = (behind + 0.05f) / (luminance(kDarkInk) + 0.05f);
  if (againstDark > againstWhite) return {kDarkInk, kLightOutline};
  return {glm::vec3(1.0f), kDarkOutline};
}

void ProgressBar::UpdateLabelInk() {
  engine::Text* label = labelTMP.Get();
  const engine::Image* tint = colorImage.Get();
  if (!label || !tint) return;
  const Ink ink = LabelInk(tint->Color(), fillTarget_);
  label->SetColor(glm::vec4(ink.text, labelHeld_ ? VisInvis(!statusMode_).a : 0.0f));
  label->SetOutline(true, ink.outline, kOutline);
}

void ProgressBar::UpdateStatusInk() {
  engine::Text* status = statusTMP.Get();
  if (!status) return;
  glm::vec4 colour = VisInvis(statusMode_ || permaStatus);
  if (!statusHeld_) colour.a = 0.0f;
  status->SetColor(colour);
}

float ProgressBar::PanelWidth() const {
  const engine::RectTransform* container = containerBar.Get();
  return container ? container->SizeDelta().x : 0.0f;
}

void ProgressBar::HoldTexts() {
  const float width = PanelWidth();
  // The panel width a text needs to be shown: its own, the badge's inset and a little room.
  const auto need = [this](float text) { return text > 0.0f ? text + labelInset + kHeldRoom : 0.0f; };
  const bool label = staticSize || width >= need(textWidths_.x);
  const bool status = staticSize || width >= need(textWidths_.y);
  if (label != labelHeld_) {
    labelHeld_ = label;
    UpdateLabelInk();
  }
  if (status != statusHeld_) {
    statusHeld_ = status;
    UpdateStatusInk();
  }
}

void ProgressBar::LateUpdate() {
  CanvasBobble::LateUpdate();
  if (dirty_) UpdateSize();
  HoldTexts();
}

void ProgressBar::Awake() {
  // Recorded before SetFillColor can tint the image, since ResetBar restores this colour.
  if (engine::Image* tint = colorImage.Get()) authoredColor_ = tint->Color();
  if (engine::RectTransform* container = containerBar.Get()) targetSize_ = container->SizeDelta();
}

void ProgressBar::OnDestroy() {
  fillTween_.Kill();
  sizeTween_.Kill();
  punchTween_.Kill();
}

void ProgressBar::ResetBar() {
  fillTween_.Kill();
  sizeTween_.Kill();
  punchTween_.Kill();
  if (engine::Image* fill = fillImage.Get()) fill->SetFillAmount(0.0f);
  if (engine::Image* tint = colorImage.Get()) tint->SetColor(authoredColor_);
  fillTarget_ = 0.0f;
  UpdateLabelInk();
  if (engine::GameObject* pivot = punchPivot.Get()) pivot->GetTransform().SetLocalScale(glm::vec3(1.0f));
  Write(labelTMP, "");
  Write(statusTMP, "");
  Write(topInfoTMP, "");
  Write(timeTMP, "");
  SetFullLabel(false);
  SetTopInfoState(false);
  SetPlusImage(engine::Sprite(), false);
  SetBottomText("");
  statusMode_ = false;
  extraStatusPadding_ = extraLabelPadding_ = 0.0f;
  tall_ = false;
  dirty_ = false;
  textWidths_ = glm::vec2(0.0f);
  labelHeld_ = statusHeld_ = true;
  UpdateLabelInk();
  UpdateStatusInk();
  SetOnClick(nullptr);
  if (LevelBar* badge = levelBar.Get()) badge->ResetBar();
  StopFollowing();
  Owner().SetActive(true);
}

void ProgressBar::SetOnClick(std::function<void()> action) {
  onClick_ = std::move(action);
  if (engine::RectTransform* panel = containerBar.Get())
    if (auto* back = panel->Owner().GetComponent<engine::Image>()) back->SetRaycastTarget(static_cast<bool>(onClick_));
}

void ProgressBar::OnPointerClick(const engine::PointerEventData& e) {
  (void)e;
  // A copy: the action may return this bar to its pool, which clears it.
  if (std::function<void()> action = onClick_) action();
}

void ProgressBar::Follow(engine::Transform& target, engine::CanvasRenderMode mode, int sortOrder, float scale) {
  SetFollowTarget(target, mode, sortOrder, scale);
}

void ProgressBar::SetBarActive(bool active) { Owner().SetActive(active); }

void ProgressBar::SetFill(float fill, bool animate) {
  engine::Image* image = fillImage.Get();
  if (!image) return;
  fillTween_.Kill();
  const float target = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
  fillTarget_ = target;
  UpdateLabelInk();
  if (!animate) {
    image->SetFillAmount(target);
    return;
  }
  fillTween_ = GetScene()
                   .Tweens()
                   .Property(*image, [](engine::Image& i) { return i.FillAmount(); },
                             [](engine::Image& i, float v) { i.SetFillAmount(v); }, target, kFillSeconds)
                   .SetEase(engine::Ease::OutQuad);
}

void ProgressBar::SetFillColor(const glm::vec4& color) {
  if (!tintFill) return;
  // The tint is usually the fill itself: its fill tween runs on.
  if (engine::Image* tint = colorImage.Get()) tint->SetColor(color);
  UpdateLabelInk();
}

void ProgressBar::SetText(const std::string& labelText, const std::string& statusText, int statusMode,
                          float extraStatusPadding, float extraLabelPadding, bool tall, bool displayGlobalIcon) {
  (void)tall;  // every bar of the game is one line high
  statusMode_ = statusMode != 0;
  extraStatusPadding_ = extraStatusPadding;
  extraLabelPadding_ = extraLabelPadding;
  tall_ = false;
  UpdateLabelInk();
  UpdateStatusInk();
  if (engine::Text* status = statusTMP.Get(); status && (statusMode_ || permaStatus)) status->SetText(statusText);
  std::string label = labelText;
  if (displayGlobalIcon && !LevelManager::CinematicLevel) label += VisualData::GlobalIconInser();
  Write(labelTMP, label);
  MeasureTexts();
  HoldTexts();
  dirty_ = true;
}

void ProgressBar::MeasureTexts() {
  engine::Text* label = labelTMP.Get();
  engine::Text* status = statusTMP.Get();
  textWidths_ = {label ? label->PreferredSize().x : 0.0f, status ? status->PreferredSize().x : 0.0f};
}

// The panel fits its label (or its status line in status mode); a change of a few units keeps it.
void ProgressBar::UpdateSize() {
  dirty_ = false;
  engine::RectTransform* container = containerBar.Get();
  if (staticSize || !container) return;
  const float w1 = textWidths_.x + kLabelRoom + labelInset + extraLabelPadding_;
  const float w2 = textWidths_.y + kStatusRoom + labelInset + extraStatusPadding_;
  const float width = (w1 > w2 || !statusMode_) ? w1 : w2;
  const glm::vec2 size(width, Height());
  if (std::fabs(container->SizeDelta().x - width) > kResizeThreshold || tall_) Resize(size);
}

void ProgressBar::Resize(const glm::vec2& size) {
  engine::RectTransform* container = containerBar.Get();
  if (!container) return;
  sizeTween_.Kill();
  // Set at once, so TargetSize gives the final size while the tween, and any delay before it, is
  // still running.
  targetSize_ = size;
  sizeTween_ = GetScene()
                   .Tweens()
                   .Property(*container, [](engine::RectTransform& r) { return r.SizeDelta(); },
                             [](engine::RectTransform& r, glm::vec2 v) { r.SetSizeDelta(v); }, size, kResizeSeconds)
                   .SetDelay(delay)
                   .SetEase(engine::Ease::InOutSine)
                   .SetUnscaled();
}

void ProgressBar::ZeroWidth() {
  // A bar of one width has no label to grow from nothing with.
  if (staticSize) return;
  if (engine::RectTransform* container = containerBar.Get()) {
    sizeTween_.Kill();
    container->SetSizeDelta({0.0f, kHeight});
  }
}

void ProgressBar::PunchScale(float power, float duration, int loops) {
  if (engine::GameObject* pivot = punchPivot.Get()) {
    punchTween_.Kill();
    // A punch killed midway leaves the pivot at an odd scale; going back to 1 keeps repeated
    // punches from building on each other.
    pivot->GetTransform().SetLocalScale(glm::vec3(1.0f));
    punchTween_ = GetScene()
                      .Tweens()
                      .PunchScale(pivot->GetTransform(), glm::vec3(power), duration, 1, 1.0f)
                      .SetLoops(loops)
                      .SetUnscaled();
  }
  // A negative loop count turns the full sign on, and zero or more turns it off. This also holds
  // for a bar that has no pivot to punch.
  SetFullLabel(loops < 0);
}

void ProgressBar::SetFullLabel(bool state) { Show(fullLabel, state); }

void ProgressBar::SetTimeLabel(const std::string& text) { Write(timeTMP, text); }

void ProgressBar::SetPlusImage(const engine::Sprite& sprite, bool plusActive) {
  if (engine::Image* icon = image.Get()) {
    icon->SetSprite(sprite);
    // An invalid sprite hides the icon's whole object, which is how ResetBar clears it by passing
    // an empty sprite.
    icon->Owner().SetActive(sprite.Valid());
  }
  Show(plus, plusActive);
}

glm::vec3 ProgressBar::PlusImagePosition() const {
  const engine::Image* icon = image.Get();
  return icon ? icon->GetTransform().Position() : glm::vec3(0.0f);
}

void ProgressBar::SetBottomText(const std::string& text) {
  engine::Text* bottom = bottomText.Get();
  if (!bottom) return;
  bottom->SetText(text);
  // Switches the parent rather than the text itself, so whatever else sits under that parent
  // disappears with an empty line.
  if (engine::GameObject* parent = bottom->Owner().Parent()) parent->SetActive(!text.empty());
}

void ProgressBar::SetTopInfoState(bool state) { Show(topInfoBar, state); }

glm::vec3 ProgressBar::TopInfoPosition() const {
  // Tries the info bar first, then the icon, and ends with a fixed point one unit below the origin
  // for a bar that has neither.
  if (engine::GameObject* info = topInfoBar.Get()) return info->GetTransform().Position();
  if (const engine::Image* icon = image.Get()) return icon->GetTransform().Position();
  return {0.0f, -1.0f, 0.0f};
}

void ProgressBar::SetTopInfo(const std::string& text) { Write(topInfoTMP, text); }

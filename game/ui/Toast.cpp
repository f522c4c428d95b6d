#include "game/ui/Toast.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/TweenManager.h"
#include "engine/tween/Ease.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UiBuild.h"

namespace {

// The line sits low on the screen, clear of the hero at the centre and of the counters at the
// top, at a fixed height over the safe area's bottom (so a banner lifts it by its own height), and
// wraps before it reaches the screen's edges (canvas units of the portrait layout).
constexpr float kLineBottom = 480.0f;
constexpr float kMaxTextWidth = 860.0f;
constexpr glm::vec2 kPadding{44.0f, 26.0f};
constexpr float kFontSize = 42.0f;
constexpr glm::vec4 kBoxColour{0.08f, 0.06f, 0.1f, 0.82f};
constexpr glm::vec4 kTextColour{1.0f, 0.97f, 0.9f, 1.0f};

}  // namespace

void Toast::Message(const std::string& message, float duration) {
  if (Toast* toast = THIS) {
    toast->Show(message, duration);
    return;
  }
  engine::Log::Info("toast (not shown, no toast in the scene): ", message);
}

void Toast::Awake() { BuildView(); }

void Toast::BuildView() {
  engine::Canvas& canvas = UiScreenCanvas(Owner(), "ToastCanvas", kSortOrder, false);
  // Kept inside the safe area and over the banner, so a notch or an ad never hides the message.
  engine::GameObject& area = UiChild(canvas.Owner(), "SafeArea");
  area.GetComponent<engine::RectTransform>()->Stretch();
  area.AddComponent<SafeArea>();

  engine::GameObject& boxObject = UiChild(area, "Box");
  engine::RectTransform& boxRect = *boxObject.GetComponent<engine::RectTransform>();
  boxRect.Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kLineBottom}, kPadding * 2.0f);
  UiPanel(boxObject, kBoxColour).SetRaycastTarget(false);
  engine::CanvasGroup& group = boxObject.AddComponent<engine::CanvasGroup>();
  group.alpha = 0.0f;
  group.blocksRaycasts = false;

  engine::GameObject& textObject = UiChild(boxObject, "Message");
  textObject.GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                          -kPadding * 2.0f);
  engine::Text& text = UiLabel(textObject, kFontSize, engine::TextAnchor::MiddleCenter, kTextColour);

  canvasGroup = &group;
  box = &boxRect;
  messageTMP = &text;
  boxObject.SetActive(false);
}

void Toast::Show(const std::string& message, float duration) {
  sequence_.Kill();
  message_ = message;
  // A message shown over another keeps the alpha it reached, so the line never blinks out.
  if (!visible_) alpha_ = 0.0f;
  visible_ = true;
  engine::Log::Info("toast: ", message);

  engine::TweenManager& tweens = GetScene().Tweens();
  const engine::Handle<Toast> self(this);
  const auto get = [self] {
    const Toast* toast = self.Get();
    return toast ? toast->alpha_ : 0.0f;
  };
  const auto set = [self](float alpha) {
    if (Toast* toast = self.Get()) toast->SetAlpha(alpha);
  };
  sequence_ = tweens.CreateSequence();
  sequence_.Append(tweens.To<float>(get, set, 1.0f, kFadeSeconds).SetEase(engine::Ease::InOutSine))
      .AppendInterval(std::max(duration, 0.0f))
      .Append(tweens.To<float>(get, set, 0.0f, kFadeSeconds).SetEase(engine::Ease::InOutSine))
      .SetUnscaled(true)
      .SetTarget(this)
      .OnComplete([self] {
        if (Toast* toast = self.Get()) toast->visible_ = false;
      });
}

void Toast::LateUpdate() {
  engine::RectTransform* boxRect = box.Get();
  if (!boxRect) return;
  engine::GameObject& boxObject = boxRect->Owner();
  if (boxObject.ActiveSelf() != visible_) boxObject.SetActive(visible_);
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = alpha_;
  engine::Text* text = messageTMP.Get();
  if (!text || !visible_ || laidOut_ == message_) return;
  // The box hugs the message: one line as wide as it needs, longer ones wrapped at the maximum.
  laidOut_ = message_;
  text->SetText(message_);
  const glm::vec2 single = text->PreferredSize();
  const bool oneLine = single.x <= kMaxTextWidth;
  // A line that fits is never wrapped: glyphs drawn at the screen's size may come out a hair wider
  // than measured here.
  text->Style().wrap = !oneLine;
  const glm::vec2 size = oneLine ? single : text->PreferredSize(kMaxTextWidth);
  boxRect->SetSizeDelta({std::min(size.x, kMaxTextWidth) + kPadding.x * 2.0f, size.y + kPadding.y * 2.0f});
}

void Toast::OnDestroy() { sequence_.Kill(); }

/*
 * Builds the loading screen's objects in code and drives its progress fill and saying. BuildLook
 * makes the bare look, and Build, the function registered as the template, adds the behaviour and
 * hands it the fill image and text that the look returned. Animate picks a saying and passes on to
 * AnimateFill, which runs a single coroutine that moves the fill each frame and then calls the
 * completion callback.
 */
#include "game/ui/LoadingScreen.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/pool/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/UiBuild.h"

namespace {

// Above every other canvas: the world loading behind it stays hidden.
constexpr int kSortOrder = 1000;
constexpr const char* kDefaultSaying = "jiazaizhong";
// The sayings a load shows, one at random: proverbs of patience and tips about play.
constexpr const char* kSayings[] = {"jiazaitishi1", "jiazaitishi2", "jiazaitishi3", "jiazaitishi4", "jiazaitishi5",
                                    "jiazaitishi6", "jiazaitishi7", "jiazaitishi8", "jiazaitishi9", "jiazaitishi10"};

void Build(engine::GameObject& root) {
  const LoadingScreen::Parts parts = LoadingScreen::BuildLook(root);
  // This text stays until ShowSaying replaces it, so a load driven through AnimateFill alone keeps
  // it.
  parts.saying->SetText(LocalizationLanguage::THIS().GetText(kDefaultSaying));
  auto& screen = root.AddComponent<LoadingScreen>();
  screen.fillImage = parts.fill;
  screen.textTMP = parts.saying;
  screen.sayings.assign(std::begin(kSayings), std::end(kSayings));
}

}  // namespace

LoadingScreen::Parts LoadingScreen::BuildLook(engine::GameObject& root) {
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>().SetSortOrder(kSortOrder);
  auto& backdrop = root.AddComponent<engine::Image>();
  backdrop.SetColor(kBackdropColour);

  engine::GameObject& bar = UiChild(root, "Bar");
  bar.GetComponent<engine::RectTransform>()->Place({0.15f, 0.2f}, {0.85f, 0.2f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                   {0.0f, 36.0f});
  auto& back = bar.AddComponent<engine::Image>();
  back.SetSprite(engine::Sprite::RoundedBox(12));
  back.SetType(engine::Image::Type::Sliced);
  back.SetColor({0.0f, 0.0f, 0.0f, 0.55f});
  engine::GameObject& fill = UiChild(bar, "Fill");
  fill.GetComponent<engine::RectTransform>()->Stretch(5.0f);
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.SetType(engine::Image::Type::Filled);
  fillImage.SetColor({1.0f, 0.8f, 0.3f, 1.0f});
  fillImage.SetFillAmount(0.0f);

  // The bar is 36 units high and centred on the same anchor line, so it reaches 18 above it; the
  // saying starts at 40, which leaves a gap of 22.
  engine::GameObject& line = UiChild(root, "Saying");
  // Room for three lines above the bar: a long saying wraps upwards and never covers the bar.
  line.GetComponent<engine::RectTransform>()->Place({0.05f, 0.2f}, {0.95f, 0.2f}, {0.5f, 0.0f}, {0.0f, 40.0f},
                                                    {0.0f, 160.0f});
  auto& text = line.AddComponent<engine::Text>();
  text.SetFontSize(40.0f);
  text.SetAlignment(engine::TextAnchor::LowerCenter);
  text.SetColor({1.0f, 0.95f, 0.85f, 1.0f});
  return {&fillImage, &text};
}

void LoadingScreen::Awake() { THIS = this; }

void LoadingScreen::OnDestroy() {
  // Another screen may have taken over THIS since Awake, and its registration must survive this
  // one's end.
  if (THIS == this) THIS = nullptr;
}

void LoadingScreen::Fill(float amount) {
  if (engine::Image* image = fillImage.Get()) image->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
}

float LoadingScreen::Fill() const {
  const engine::Image* image = fillImage.Get();
  return image ? image->FillAmount() : 0.0f;
}

void LoadingScreen::Animate(float seconds, std::function<void()> onComplete) {
  ShowSaying();
  AnimateFill(0.0f, 1.0f, seconds, std::move(onComplete));
}

void LoadingScreen::ShowSaying() {
  engine::Text* text = textTMP.Get();
  if (!text || sayings.empty()) return;
  const int pick = GetScene().CosmeticRandom().Range(0, static_cast<int>(sayings.size()));
  text->SetText(LocalizationLanguage::THIS().GetText(sayings[static_cast<std::size_t>(pick)]));
}

void LoadingScreen::AnimateFill(float from, float to, float seconds, std::function<void()> onComplete) {
  // Two routines running at once would both write the fill amount every frame.
  StopRoutine(animation_);
  animation_ = StartRoutine(Animation(from, to, seconds, std::move(onComplete)));
}

engine::Routine LoadingScreen::Animation(float from, float to, float seconds, std::function<void()> onComplete) {
  Fill(from);
  float elapsed = 0.0f;
  // With zero or negative seconds the loop is skipped, so nothing divides by zero and the fill
  // goes straight to its end value.
  while (elapsed < seconds) {
    co_await engine::NextFrame{};
    elapsed += GetTime().UnscaledDeltaTime();
    const float t = std::min(1.0f, elapsed / seconds);
    // The factor is half of pi, so the sine climbs from 0 to 1 and slows near the end. From 0.5 to
    // 1, half the time gives 0.5 + 0.5 * 0.707, about 0.85.
    Fill(from + (to - from) * std::sin(t * 1.5707963f));  // out-sine
  }
  // Lands on the exact end value whatever the sine rounded to.
  Fill(to);
  // Comes last, so the callback finds the bar at its end value; an empty function is skipped.
  if (onComplete) onComplete();
}

void LoadingScreen::RegisterTemplate(engine::TemplateRegistry& registry, const std::string& assetKey) {
  registry.RegisterTemplate(assetKey, "LoadingScreen", Build);
}

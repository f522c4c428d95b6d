#pragma once
// The screen shown while a world loads behind it: a full-screen backdrop, a progress fill and a
// line of text (a saying, localized). Instantiated from its template by the asset manager and
// destroyed when the load is done.
#include <functional>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/Singleton.h"

namespace engine {
class TemplateRegistry;
}

class LoadingScreen : public Singleton<LoadingScreen> {
 public:
  engine::PartHandle<engine::Image> fillImage;
  engine::PartHandle<engine::Text> textTMP;
  /// Localization keys; Animate shows one at random.
  std::vector<std::string> sayings;

  /// The fill amount of the progress image, 0..1.
  void Fill(float amount);
  float Fill() const;
  /// Shows a random saying, fills from 0 to 1 over `seconds` of unscaled time (out-sine), then
  /// calls `onComplete`.
  void Animate(float seconds, std::function<void()> onComplete);
  /// Shows one of the sayings, chosen at random.
  void ShowSaying();
  /// Fills from `from` to `to` over `seconds` of unscaled time (out-sine), then calls
  /// `onComplete`; the saying stays. A load made of steps gives each step its share of one bar.
  /// A new animation replaces a running one (whose `onComplete` never runs).
  void AnimateFill(float from, float to, float seconds, std::function<void()> onComplete);

  /// Registers the screen's template under `assetKey`.
  static void RegisterTemplate(engine::TemplateRegistry& registry, const std::string& assetKey);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Animation(float from, float to, float seconds, std::function<void()> onComplete);

  engine::RoutineId animation_;
};

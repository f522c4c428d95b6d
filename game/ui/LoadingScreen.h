#pragma once
// The screen shown while a world loads behind it: a full-screen backdrop, a progress fill and a
// line of text (a saying, localized). Instantiated from its template by the asset manager and
// destroyed when the load is done.
#include <functional>
#include <glm/glm.hpp>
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

  /// The backdrop's colour, all a frame shows before the look can be drawn.
  static constexpr glm::vec4 kBackdropColour{0.16f, 0.12f, 0.22f, 1.0f};
  /// What BuildLook made that the screen moves: the progress fill and the line of the saying.
  struct Parts {
    engine::Image* fill = nullptr;
    engine::Text* saying = nullptr;
  };
  /// Builds the screen's look on `root` (a new object of a scene with an interface): the
  /// backdrop, the empty bar and an empty line for the saying. Needs no game: the window shows
  /// it before the game is made, and the screen's template is the same look with its behaviour.
  static Parts BuildLook(engine::GameObject& root);

  /// Registers the screen's template under `assetKey`.
  static void RegisterTemplate(engine::TemplateRegistry& registry, const std::string& assetKey);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Animation(float from, float to, float seconds, std::function<void()> onComplete);

  engine::RoutineId animation_;
};

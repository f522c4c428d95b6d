#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/Handle.h"
#include "engine/Preferences.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/services/PublisherSdk.h"
#include "game/channel/ExitPanel.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/CullManager.h"
#include "game/foundation/DVR.h"
#include "game/foundation/GameManagerBase.h"
#include "game/guidance/AgeMap.h"
#include "game/guidance/TimeInfoVisual.h"
#include "game/meta/MetaManager.h"
#include "game/meta/MetaMenu.h"
#include "game/monetization/ShopScreen.h"
#include "game/ui/EnvironmentCustomizer.h"
#include "game/ui/MenuNavigator.h"
#include "game/ui/RadialMaskManager.h"
#include "game/ui/Toast.h"
#include "game/ui/UnlockToolDisplay.h"
#include "game/world/World.h"

class GameData;

// The game's manager: boots the scene (the base's order plus the game's own singletons), decides
// before the first frame between the opening cinematic and the current world, and during play
// owns the world's time scale, the per-age economy multipliers, the once-per-version preference
// keys and the review prompt state.
class GameManager : public GameManagerBase<GameManager> {
 public:
  /// Number of ages the economy multipliers cover.
  static constexpr int kEconomyAges = 7;
  /// Rate, per real second, at which the engine's time scale eases toward the target.
  static constexpr float kTimeScaleEasing = 12.0f;
  /// Delay, in real seconds, between the publisher SDK's start and the first analytics flush.
  static constexpr float kAnalyticsStartDelay = 0.25f;

  // Set by whoever builds the scene. The game data, preferences and SDK belong to the program.
  GameData* gameData = nullptr;
  engine::Preferences* preferences = nullptr;
  /// The publisher's analytics and ads SDK; none means it never starts.
  engine::PublisherSdk* publisher = nullptr;
  engine::Handle<CameraManager> cameraManager;
  engine::Handle<EnvironmentCustomizer> environmentCustomizer;
  engine::Handle<World> world;
  engine::Handle<RadialMaskManager> radialMaskManager;
  engine::Handle<CullManager> cullManager;
  engine::Handle<UnlockToolDisplay> unlockToolDisplay;
  engine::Handle<MetaManager> metaManager;
  engine::Handle<MetaMenu> metaMenu;
  engine::Handle<Toast> toast;
  engine::Handle<ShopScreen> shopScreen;
  engine::Handle<MenuNavigator> menuNavigator;
  /// The age map and the title card, whose pause factors join the time-scale product.
  engine::Handle<AgeMap> ageMap;
  engine::Handle<TimeInfoVisual> timeInfoVisual;
  /// The exit dialog the Back key opens; its pause factor joins the time-scale product.
  engine::Handle<ExitPanel> exitPanel;

  /// The game's own factor of the world's time scale (not saved).
  float TimeScale = 1.0f;
  /// The product of every factor: the value the engine's time scale eases toward.
  float targetTimeScale = 1.0f;
  /// Live remote values "F_ECONOMY_MULTIPLIER_AGE_1" … "_7"; index = level index − 1.
  std::array<DVR::DoubleValue, kEconomyAges> roomEconomyMultipliers{};

  /// The current age's economy multiplier, narrowed to float. Levels past the seventh read the
  /// seventh age's value.
  static float CurrentRoomEconomyMultiplier();

  /// prefix + "_" + postfix.
  static std::string GetVersionKey(std::string_view prefix, std::string_view postfix);
  /// True when the preference integer `key` is 1.
  static bool IsVersionKeyComplete(std::string_view key);
  /// Stores 1 or 0 under `key` and flushes the preferences.
  static void SetVersionKeyBool(std::string_view key, bool value);
  /// "Cinematic_": 1 once the opening cinematic was passed.
  static std::string CinematicVersionKey() { return GetVersionKey("Cinematic", ""); }
  /// Marks the cinematic as passed and reports it; the cinematic portal calls it before it loads
  /// the current world.
  void CompleteCinematicVersionKey();

  /// Loads the world of the saved level, without saving first.
  void LoadCurrentLevel();

  /// Sets the game's own factor; the engine's time scale then eases toward the new product.
  void SetGameTimeScale(float value);
  /// Sets the game's own factor and applies the new product at once.
  void SetGameTimeScaleImmediate(float value);
  /// Recomputes the target from every factor (the engine's time scale eases toward it).
  static void UpdateTimeScale();
  /// Recomputes the target and writes it to the engine's time scale at once.
  static void UpdateTimeScaleImmediate();

  /// Marks the review as prompted in this session, unless the player already rated or was asked.
  void PromptAppReview();
  /// The review flow ended: the player is never asked again, and everything is saved.
  static void OnReviewOperationFinished();
  /// The review screen's accept button; the platform review flow is not part of this build.
  void ReviewApp() {}

 protected:
  void PreAssignSingleton() override;
  void PreSaveAwake() override;
  void PreSaveAssign() override;
  void ApplySettings() override;
  void PreStart() override;
  void Update() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnInitialized();
  /// The product of the factors, in the order the screens are listed.
  float ProductOfFactors() const;
  static engine::Preferences& Prefs();

  engine::SignalId initializedConnection_;
};

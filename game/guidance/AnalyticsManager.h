#pragma once
// Reports the player's progression (levels, checkpoints, tutorial steps) to the publisher's
// analytics. Each report is first queued in the save, then sent by one routine at a steady pace,
// so that bursts of reports, and reports raised just before the game closes, are never lost.
// A few reports about the flow of play are sent at once.
//
// Boot: Configure({.publisher = ..., .gameAnalytics = ..., .preferences = ..., .appVersion = ...,
// .currentLevel = ..., .routineHost = &gameManager}), then GaInit(saveData.analyticsData).
#include <functional>
#include <string>
#include <string_view>

#include "engine/Preferences.h"
#include "engine/services/GameAnalyticsSdk.h"
#include "engine/services/PublisherSdk.h"
#include "game/foundation/Singleton.h"
#include "game/guidance/AnalyticsData.h"
#include "game/units/EffigyType.h"
#include "game/units/ToolType.h"

namespace engine {
class Scene;
}

class AnalyticsManager : public Singleton<AnalyticsManager> {
 public:
  using Type = AnalyticsRecordType;
  /// Headers of the debug log lines.
  enum class LogType : int { Stack = 0, DataSent = 1, Info = 2 };
  using AnalyticsRecord = ::AnalyticsRecord;
  using Data = AnalyticsData;

  /// Pause before each record is sent, and the extra pause before a level start, in real seconds.
  static constexpr float kSendPause = 0.25f;
  static constexpr float kLevelStartPause = 1.0f;

  /// What the manager reaches. Anything left empty falls back to a harmless default (an SDK that
  /// starts at once and drops everything, preferences in memory).
  struct Services {
    engine::PublisherSdk* publisher = nullptr;
    engine::GameAnalyticsSdk* gameAnalytics = nullptr;
    /// Holds the once-per-version level-start keys.
    engine::Preferences* preferences = nullptr;
    /// The application version the level-start keys are made with.
    std::string appVersion;
    /// The save's current level (`SaveData.level`); the level passed to LevelStarted when empty.
    std::function<int()> currentLevel;
    /// The component whose routines run the send loop (the game manager); this manager when null.
    engine::Component* routineHost = nullptr;
  };
  void Configure(Services services);

  /// Called once the save is loaded: keeps `data` (which must outlive the manager's use of it, or
  /// be replaced by another GaInit) as the queue and starts the game-analytics SDK. Records left
  /// queued by an earlier run are sent as soon as the publisher SDK is ready.
  void GaInit(Data& data);

  // Queued reports.
  /// Queued only once per application version and level.
  void LevelStarted(int level);
  void LevelCompleted();
  void OnboardingStepComplete(int step);
  void CinematicComplete();
  void WorldToolUnlocked(ToolType toolType);
  void PlayerToolUpgraded(ToolType toolType);
  /// `buildingType` is the connected building's display name, "_", and the object's name.
  void BuildingComplete(int age, std::string_view buildingType);
  void EffigyBreak(EffigyType effigyType);

  // Reports sent at once.
  void GameplayStarted();
  void MenuOpened(std::string_view name);
  /// Also reports that play resumed.
  void MenuClosed(std::string_view name);
  /// The last world was completed.
  void NoMoreLevelsToPlay();

  /// Appends to the queue and makes sure the send routine runs.
  void StackRecord(AnalyticsRecord record);
  /// Starts the send routine unless it is running.
  void UnstackRecords();
  bool UnstackingAnalytics() const;

  /// The queue in use; null before GaInit.
  Data* SavedData() const { return savedData_; }

  /// "LevelStart_" + version + "_" + level.
  static std::string LevelStartKey(std::string_view appVersion, int level);
  /// `text` without its spaces and "/" characters.
  static std::string StripSeparators(std::string_view text);

 protected:
  /// Restarts the routine whenever records wait and the SDK is ready (after GaInit, or when the
  /// routine's host was disabled meanwhile).
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Unstack();
  /// Hands one record to the SDK; false when its type is unknown.
  bool SendRecord(const AnalyticsRecord& record);
  engine::PublisherSdk& Publisher();
  engine::Preferences& Prefs();
  void StackCheckpoint(std::string text);

  Services services_;
  engine::NullPublisherSdk nullPublisher_;
  engine::MemoryPreferences memoryPreferences_;
  Data* savedData_ = nullptr;
  engine::RoutineId routine_;
  engine::Scene* routineScene_ = nullptr;  // where the send routine was started
};

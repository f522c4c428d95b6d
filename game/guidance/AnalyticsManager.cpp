/*
 * Turns gameplay moments into publisher SDK events along two paths. Progression reports become
 * records that StackRecord appends to the saved queue; the Unstack coroutine waits for the SDK,
 * pauses, sends the front record and erases it, until the queue is empty. Flow-of-play reports
 * such as MenuOpened skip the queue and call the SDK directly. GaInit must come before the queued
 * reports, because without savedData_ they are dropped with a warning. StackRecord, GaInit and
 * Update start the sender through UnstackRecords, which does nothing while one is running.
 */
#include "game/guidance/AnalyticsManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

const char* LogHeader(AnalyticsManager::LogType type) {
  switch (type) {
    case AnalyticsManager::LogType::Stack: return "analytics [Stack] ";
    case AnalyticsManager::LogType::DataSent: return "analytics [DataSent] ";
    case AnalyticsManager::LogType::Info: return "analytics [Info] ";
  }
  return "analytics ";
}

template <class... A>
void Trace(AnalyticsManager::LogType type, const A&... parts) {
  engine::Log::Debug(LogHeader(type), parts...);
}

}  // namespace

// Replaces the whole set, so a service left out of a later call goes back to its default.
void AnalyticsManager::Configure(Services services) { services_ = std::move(services); }

engine::PublisherSdk& AnalyticsManager::Publisher() {
  return services_.publisher ? *services_.publisher : nullPublisher_;
}

// The fallback lives in this manager, so keys kept there are gone after a restart and a level
// start can be queued again.
engine::Preferences& AnalyticsManager::Prefs() {
  return services_.preferences ? *services_.preferences : memoryPreferences_;
}

void AnalyticsManager::GaInit(Data& data) {
  // Set before UnstackRecords, whose routine leaves its loop at once when there is no queue.
  savedData_ = &data;
  if (services_.gameAnalytics) services_.gameAnalytics->Initialize();
  if (!data.records.empty()) {
    Trace(LogType::Info, data.records.size(), " record(s) left from an earlier run");
    UnstackRecords();
  }
}

std::string AnalyticsManager::LevelStartKey(std::string_view appVersion, int level) {
  return "LevelStart_" + std::string(appVersion) + "_" + std::to_string(level);
}

std::string AnalyticsManager::StripSeparators(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
    if (c != ' ' && c != '/') out += c;
  return out;
}

void AnalyticsManager::LevelStarted(int level) {
  if (!savedData_) {
    // Without a queue the report would be lost, and with its key set it would never come again.
    engine::Log::Warning("analytics: level start ", level, " raised before the save was loaded; dropped");
    return;
  }
  const int saved = services_.currentLevel ? services_.currentLevel() : level;
  // The key uses the save's level while the record carries the argument: with version "1.2", saved
  // level 7 and argument 3, the key is "LevelStart_1.2_7" and the record holds 3.
  const std::string key = LevelStartKey(services_.appVersion, saved);
  if (Prefs().GetInt(key, 0) == 1) return;
  Prefs().SetInt(key, 1);
  StackRecord({Type::LevelStarted, "", level});
}

void AnalyticsManager::LevelCompleted() { StackRecord({Type::LevelCompleted, "", 0}); }

void AnalyticsManager::OnboardingStepComplete(int step) { StackRecord({Type::OnboardingComplete, "", step}); }

void AnalyticsManager::StackCheckpoint(std::string text) { StackRecord({Type::Checkpoint, std::move(text), 0}); }

void AnalyticsManager::CinematicComplete() { StackCheckpoint("CinematicComplete"); }

void AnalyticsManager::WorldToolUnlocked(ToolType toolType) {
  StackCheckpoint("WORLD_TOOL_UNLOCK:" + std::string(EnumName(toolType)));
}

void AnalyticsManager::PlayerToolUpgraded(ToolType toolType) {
  StackCheckpoint("PLAYER_TOOL_UPGRADE:" + std::string(EnumName(toolType)));
}

void AnalyticsManager::BuildingComplete(int age, std::string_view buildingType) {
  // Age 2 with "Wood Hut_Hut/1" becomes the checkpoint "AGE2_WoodHut_Hut1".
  StackCheckpoint(StripSeparators("AGE" + std::to_string(age) + "_" + std::string(buildingType)));
}

void AnalyticsManager::EffigyBreak(EffigyType effigyType) {
  StackCheckpoint(StripSeparators("EFFIGY_" + std::string(EnumName(effigyType))));
}

void AnalyticsManager::GameplayStarted() {
  Trace(LogType::DataSent, "gameplay started");
  Publisher().GameplayStarted();
}

void AnalyticsManager::MenuOpened(std::string_view name) {
  Trace(LogType::DataSent, "menu opened ", name);
  Publisher().MenuOpened(name);
}

void AnalyticsManager::MenuClosed(std::string_view name) {
  Trace(LogType::DataSent, "menu closed ", name);
  Publisher().MenuClosed(name);
  GameplayStarted();
}

void AnalyticsManager::NoMoreLevelsToPlay() {
  Trace(LogType::DataSent, "game ended");
  Publisher().GameEnded();
}

void AnalyticsManager::StackRecord(AnalyticsRecord record) {
  if (!savedData_) {
    // Reports raised before the save is loaded have no queue to wait in yet.
    engine::Log::Warning("analytics: ", record.ToString(), " raised before the save was loaded; dropped");
    return;
  }
  Trace(LogType::Stack, record.ToString());
  savedData_->records.push_back(std::move(record));
  UnstackRecords();
}

bool AnalyticsManager::UnstackingAnalytics() const {
  // The id stays set after the routine ends by itself, so the scene it was started in is asked
  // whether it still runs.
  return routine_ && routineScene_ && routineScene_->Routines().IsRunning(routine_);
}

void AnalyticsManager::UnstackRecords() {
  // The running loop looks at the queue again on each pass and so picks up newly stacked records;
  // a second loop beside it would break the pacing between sends.
  if (UnstackingAnalytics()) return;
  engine::Component& host = services_.routineHost ? *services_.routineHost : *this;
  routineScene_ = &host.GetScene();
  routine_ = host.StartRoutine(Unstack());  // none while the host is inactive; Update tries again
}

void AnalyticsManager::Update() {
  if (savedData_ && !savedData_->records.empty() && Publisher().IsInitialized()) UnstackRecords();
}

void AnalyticsManager::OnDestroy() {
  // The routine reads this manager; it must not outlive it on another host.
  if (routine_ && routineScene_) routineScene_->Routines().Stop(routine_);
  routine_ = {};
}

bool AnalyticsManager::SendRecord(const AnalyticsRecord& record) {
  engine::PublisherSdk& sdk = Publisher();
  switch (record.type) {
    case Type::LevelStarted: sdk.LevelStarted(record.valueInt); break;
    case Type::LevelFailed: sdk.LevelFailed(record.str); break;
    case Type::LevelCompleted: sdk.LevelCompleted(); break;
    case Type::Checkpoint: sdk.Checkpoint(record.str); break;
    // Makes no SDK call but still counts as handled, so Unstack erases the record without an
    // error.
    case Type::OnboardingStarted: break;
    case Type::OnboardingComplete:
      // OnboardingStepComplete queues a single record per call, so both the start and the
      // completion event are made from it.
      sdk.TutorialStepStarted(record.valueInt);
      sdk.TutorialStepCompleted(record.valueInt);
      break;
    // Reached by a type number outside the enum; false makes Unstack log the record before erasing
    // it.
    default: return false;
  }
  Trace(LogType::DataSent, record.ToString());
  return true;
}

engine::Routine AnalyticsManager::Unstack() {
  while (savedData_ && !savedData_->records.empty()) {
    // Nothing is handed to an SDK that has not started; the records wait in the save meanwhile.
    if (!Publisher().IsInitialized()) co_await engine::Until{[this] { return Publisher().IsInitialized(); }};
    co_await engine::RealSeconds{kSendPause};
    // Read after the pause because GaInit may have swapped the queue meanwhile. The pointer is
    // kept so that the same swap can be noticed after the level-start pause.
    Data* queue = savedData_;
    if (!queue || queue->records.empty()) break;
    if (queue->records.front().type == Type::LevelStarted) {
      // A level start at the front goes out after at least 0.25 + 1.0 = 1.25 real seconds; a
      // checkpoint behind it needs only another 0.25.
      co_await engine::RealSeconds{kLevelStartPause};
      if (queue != savedData_ || queue->records.empty()) continue;  // a new save replaced the queue
    }
    // A copy, because a report stacked during the SDK call could reallocate the vector and leave a
    // reference dangling.
    const AnalyticsRecord record = queue->records.front();
    if (!SendRecord(record)) {
      // Kept, it would stop every later report for good; dropped, only this one is lost.
      engine::Log::Error("analytics: dropped a queued record of unknown type ", static_cast<int>(record.type), " (",
                         record.ToString(), ")");
    }
    // Removed only once its event was handed over, so a report is never lost by closing the game.
    queue->records.erase(queue->records.begin());
  }
}

/*
 * Wires the game's own managers into the boot sequence and then runs the world's time scale while
 * the game plays. The base class's Boot calls the overrides in a fixed order: singletons and
 * tunable values first, then the hook on the publisher's start, then, once the save is loaded, the
 * inventory check and the settings. PreStart later picks the cinematic or the saved world. During
 * play, screens hold their own pause factors; a recompute stores their product as the target, and
 * Update eases the engine toward it. The static methods reach the manager through THIS, so they
 * depend on PreAssignSingleton having run.
 */
#include "game/foundation/GameManager.h"

#include <algorithm>

#include "engine/Scene.h"
#include "game/channel/ADTools.h"
#include "game/channel/CustomAnalytics.h"
#include "game/foundation/GameData.h"
#include "game/foundation/Helper.h"
#include "game/foundation/SSingleton.h"
#include "game/ui/SettingsManager.h"
#include "game/world/LevelManager.h"

namespace {

// Sends the reports queued before the SDK started, then reports that play began.
engine::Routine StartAnalyticsAfter(float seconds) {
  // Waits in real time, so a paused world does not hold the reports back. The singleton is looked
  // up only after the wait, because it may have changed meanwhile.
  co_await engine::RealSeconds{seconds};
  if (AnalyticsManager* analytics = AnalyticsManager::THIS) {
    analytics->UnstackRecords();
    analytics->GameplayStarted();
  }
}

}  // namespace

engine::Preferences& GameManager::Prefs() {
  if (THIS && THIS->preferences) return *THIS->preferences;
  // Before boot (or in a scene built without preferences) the keys live for this run only.
  static engine::MemoryPreferences unsaved;
  return unsaved;
}

float GameManager::CurrentRoomEconomyMultiplier() {
  if (!THIS) return 1.0f;
  // Clamped: ages past the seventh share its value instead of reading past the array.
  const DVR::DoubleValue& value = Helper::SafeIndex(THIS->roomEconomyMultipliers, LevelManagerBase::CurrentLevelIndex() - 1);
  // Level indexes start at 1, so level 3 reads element 2. An empty holder gives the neutral
  // multiplier 1.
  return value ? static_cast<float>(value->Value()) : 1.0f;
}

std::string GameManager::GetVersionKey(std::string_view prefix, std::string_view postfix) {
  std::string key(prefix);
  key += '_';
  key += postfix;
  return key;
}

// A key that was never stored reads as 0 and so counts as not complete.
bool GameManager::IsVersionKeyComplete(std::string_view key) { return Prefs().GetInt(key, 0) == 1; }

void GameManager::SetVersionKeyBool(std::string_view key, bool value) {
  engine::Preferences& prefs = Prefs();
  prefs.SetInt(key, value ? 1 : 0);
  if (const engine::FileResult flushed = prefs.Flush(); !flushed)
    engine::Log::Error("GameManager: preference '", key, "' not stored: ", flushed.message);
}

void GameManager::CompleteCinematicVersionKey() {
  SetVersionKeyBool(CinematicVersionKey(), true);
  if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->CinematicComplete();
}

void GameManager::LoadCurrentLevel() { LevelManager::LoadCurrentWorld(false, false); }

void GameManager::SetGameTimeScale(float value) {
  TimeScale = value;
  UpdateTimeScale();
}

void GameManager::SetGameTimeScaleImmediate(float value) {
  TimeScale = value;
  UpdateTimeScaleImmediate();
}

void GameManager::UpdateTimeScale() {
  if (THIS) THIS->targetTimeScale = THIS->ProductOfFactors();
}

void GameManager::UpdateTimeScaleImmediate() {
  if (!THIS) return;
  UpdateTimeScale();
  // With the engine already at the target, the next Update finds no difference left to ease.
  THIS->GetScene().GetTime().SetTimeScale(THIS->targetTimeScale);
}

// Absent screens are skipped and so count as 1, while a single factor of 0 stops the world
// whatever the others say: 1 × 0.5 × 0 = 0. Nothing polls these factors, so changing one takes
// effect only after UpdateTimeScale or its immediate variant runs.
float GameManager::ProductOfFactors() const {
  float product = TimeScale;
  const CameraManager* camera = CameraManager::THIS;
  if (const Follower* follower = camera ? camera->camFollower.Get() : nullptr) product *= follower->TimeScale;
  if (UnlockToolDisplay::THIS) product *= UnlockToolDisplay::THIS->TimeScale;
  if (AdManager::THIS) product *= AdManager::THIS->TimeScale;
  if (const AgeMap* map = ageMap.Get()) product *= map->TimeScale;
  if (const TimeInfoVisual* card = timeInfoVisual.Get()) {
    product *= card->TimeScale;
    product *= card->TimeScaleToast;
  }
  if (OnboardingManager::THIS) product *= OnboardingManager::THIS->TimeScale;
  if (MetaMenu::THIS) product *= MetaMenu::THIS->TimeScale;
  if (ShopScreen::THIS) product *= ShopScreen::THIS->TimeScale;
  if (ExitPanel::THIS) product *= ExitPanel::THIS->TimeScale;
  return product;
}

void GameManager::PromptAppReview() {
  if (!saveManagerCore || !saveManagerCore->SaveData) return;
  AccountData& account = saveManagerCore->AccountCurrent();
  if (!account.rated && !account.PromptedRateForThisSession) account.PromptedRateForThisSession = true;
}

void GameManager::OnReviewOperationFinished() {
  SaveManagerCore* saves = Singleton<SaveManagerCore>::THIS;
  if (!saves || !saves->SaveData) return;
  saves->AccountCurrent().rated = true;
  saves->SaveAll();
}

void GameManager::PreAssignSingleton() {
  THIS = this;
  SSingleton<GameData>::THIS = gameData;
  if (gameData)
    gameData->Init();
  else
    engine::Log::Error("GameManager: no game data is wired");

  Singleton<World>::THIS = world.Get();
  Singleton<CameraManager>::THIS = cameraManager.Get();
  Singleton<EnvironmentCustomizer>::THIS = environmentCustomizer.Get();
  Singleton<RadialMaskManager>::THIS = radialMaskManager.Get();
  Singleton<UnlockToolDisplay>::THIS = unlockToolDisplay.Get();
  // Publishes what Init returns, not the wired handle itself.
  Singleton<MetaManager>::THIS = MetaManager::Init(metaManager.Get());
  Singleton<MetaMenu>::THIS = metaMenu.Get();
  Singleton<CullManager>::THIS = cullManager.Get();
  Singleton<Toast>::THIS = toast.Get();
  Singleton<ShopScreen>::THIS = shopScreen.Get();
  Singleton<MenuNavigator>::THIS = menuNavigator.Get();
  Singleton<ExitPanel>::THIS = exitPanel.Get();

  // The tunable values come from the publisher's store; the array keeps the live holders, so that
  // a value delivered later is read at the next use.
  if (publisher) DVR::UseStore(&publisher->RemoteConfig());
  // Filled after the store is chosen above. Element 0 belongs to age 1 and element 6 to age 7.
  roomEconomyMultipliers = {DVR::EconomyMultiplierAge1(), DVR::EconomyMultiplierAge2(), DVR::EconomyMultiplierAge3(),
                            DVR::EconomyMultiplierAge4(), DVR::EconomyMultiplierAge5(), DVR::EconomyMultiplierAge6(),
                            DVR::EconomyMultiplierAge7()};
}

void GameManager::PreSaveAwake() {
  if (!publisher) return;  // without an SDK the queued reports simply wait
  // The SDK belongs to the program and may have started before this scene, so both cases lead to
  // OnInitialized.
  if (publisher->IsInitialized())
    OnInitialized();
  else
    initializedConnection_ = publisher->Initialized().Connect([this] { OnInitialized(); });
}

// Cells naming items the database no longer knows are emptied before anything reads them, so a
// stale or damaged cell is logged and cleared instead of reaching the buff sums or the menus.
void GameManager::PreSaveAssign() {
  // Needs the singleton published in PreAssignSingleton and the save loaded by Boot just before
  // this step.
  if (MetaManager::THIS && saveManagerCore && saveManagerCore->SaveData)
    MetaManager::THIS->ValidateInventories(*saveManagerCore->SaveData);
}

void GameManager::OnInitialized() { StartRoutine(StartAnalyticsAfter(kAnalyticsStartDelay)); }

// AssignSaved calls this only after checking that the save manager and its data exist, hence no
// checks here.
void GameManager::ApplySettings() {
  SettingsManager::Services settings;
  settings.preferences = preferences;
  // Points into the loaded save instead of copying, so that record must stay in place while the
  // settings use it.
  settings.savedData = &saveManagerCore->SaveData->settingsData;
  settings.muteAudio = [](bool muted) {
    if (AudioManager::THIS) AudioManager::THIS->Mute(muted);
  };
  SettingsManager::Configure(std::move(settings));
  SettingsManager::ApplySaved();
}

void GameManager::PreStart() {
  if (Prefs().GetInt(CinematicVersionKey(), 0) != 1) {
    // Returning here skips the opening ad and the home report; the world is loaded later, after
    // the cinematic is marked as passed.
    LevelManager::LoadCinematicLevel();
    return;
  }
  ADTools::DelayOpenPlaqueAD("game_in", 0.0f, {});
  CustomAnalytics::App_home_show();
  LevelManager::LoadCurrentWorld(false, false);
}

void GameManager::Update() {
  engine::Time& time = GetScene().GetTime();
  const float scale = time.TimeScale();
  // Uses unscaled time, because at scale 0 scaled time would stand still and the world could never
  // resume. A frame of 1/60 s gives 12/60 = 0.2, so easing from 1 to 0 passes through 0.8 and then
  // 0.64. Frames longer than 1/12 s are clamped to 1 and land on the target without overshooting.
  const float blend = std::clamp(time.UnscaledDeltaTime() * kTimeScaleEasing, 0.0f, 1.0f);
  time.SetTimeScale(scale + (targetTimeScale - scale) * blend);
}

void GameManager::OnDisable() {
  // The connected callback captures this component, while the publisher belongs to the program, so
  // the link must be cut here. Clearing the id afterwards makes a repeated disable harmless.
  if (publisher && initializedConnection_) publisher->Initialized().Disconnect(initializedConnection_);
  initializedConnection_ = {};
}

void GameManager::OnApplicationPause(bool paused) {
  if (saveManagerCore) saveManagerCore->OnApplicationPause(paused);
}

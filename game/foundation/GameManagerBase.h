#pragma once
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/NumberCulture.h"
#include "game/foundation/AssetManager.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/ParticleManager.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/Singleton.h"
#include "game/guidance/AnalyticsManager.h"
#include "game/guidance/MissionManager.h"
#include "game/guidance/OnboardingManager.h"
#include "game/monetization/AdManager.h"
#include "game/monetization/ProductManager.h"
#include "game/ui/UIManager.h"

// The spine of start-up, generic over the concrete game manager `T`: at scene creation it
// publishes every manager as its singleton, loads the player save and hands the saved records to
// the managers that own them; before the first frame it runs the game's choice of what to load.
// The steps a game overrides are called in this order:
//   Boot:  PreAssignSingleton, PreSaveAwake, PostSaveAwake, PreSaveAssign, AssignSaved
//   Start: PreStart, PostStart
template <class T>
class GameManagerBase : public Singleton<T> {
 public:
  // Managers of the scene, set by whoever builds it. The save manager is a plain object owned by
  // the program (it outlives the scene); the others are components of the scene.
  SaveManagerCore* saveManagerCore = nullptr;
  engine::Handle<LevelManagerBase> levelManagerBase;
  engine::Handle<AssetManager> assetManager;
  engine::Handle<OnboardingManager> onboardingManager;
  engine::Handle<AudioManager> audioManager;
  engine::Handle<PoolManager> poolManager;
  engine::Handle<ParticleManager> particleManager;
  engine::Handle<AdManager> adManager;
  engine::Handle<ProductManager> productManager;
  engine::Handle<AnalyticsManager> analyticsManager;
  engine::Handle<MissionManager> missionManager;
  engine::Handle<UIManager> uiManager;

  /// Scene creation: call once, after every object of the scene exists and the references above
  /// are set, before the scene runs its first frame. A second call does nothing.
  void Boot() {
    if (booted_) {
      engine::Log::Warning("GameManager: already booted");
      return;
    }
    booted_ = true;
    // Every number the game writes or reads (saves, content, labels) uses the invariant form.
    engine::UseInvariantNumberCulture();
    PreAssignSingleton();
    Singleton<AssetManager>::THIS = assetManager.Get();
    Singleton<OnboardingManager>::THIS = onboardingManager.Get();
    Singleton<AudioManager>::THIS = audioManager.Get();
    Singleton<AnalyticsManager>::THIS = analyticsManager.Get();
    Singleton<UIManager>::THIS = uiManager.Get();
    Singleton<SaveManagerCore>::THIS = saveManagerCore;
    Singleton<LevelManagerBase>::THIS = levelManagerBase.Get();
    Singleton<PoolManager>::THIS = poolManager.Get();
    Singleton<ParticleManager>::THIS = particleManager.Get();
    Singleton<AdManager>::THIS = adManager.Get();
    Singleton<ProductManager>::THIS = productManager.Get();
    Singleton<MissionManager>::THIS = missionManager.Get();
    PreSaveAwake();
    if (saveManagerCore) {
      saveManagerCore->Init();
      if (AnalyticsManager* analytics = analyticsManager.Get(); analytics && saveManagerCore->SaveData)
        analytics->GaInit(saveManagerCore->SaveData->analyticsData);
    } else {
      engine::Log::Error("GameManager: no save manager is wired; nothing will be loaded or saved");
    }
    PostSaveAwake();
    PreSaveAssign();
    AssignSaved();
  }

  bool Booted() const { return booted_; }

  /// Switches the engine's logger off (kept for release builds; nothing calls it).
  static void DisableLog() { engine::Log::SetLevel(engine::LogLevel::None); }

 protected:
  /// Gives the onboarding and mission managers their saved records and re-applies the settings.
  virtual void AssignSaved() {
    if (!saveManagerCore || !saveManagerCore->SaveData) return;
    ::SaveData& save = *saveManagerCore->SaveData;
    if (OnboardingManager* onboarding = onboardingManager.Get()) onboarding->SavedData = &save.onboardingData;
    ApplySettings();
    if (MissionManager* missions = missionManager.Get()) missions->SavedData = &save.missionData;
  }
  /// Re-applies the three saved settings once, so that their side effects (muting) run.
  virtual void ApplySettings() {}
  virtual void PreAssignSingleton() {}
  virtual void PreSaveAwake() {}
  virtual void PostSaveAwake() {}
  virtual void PreStart() {}
  virtual void PostStart() {}
  virtual void PreSaveAssign() {}

  /// Before the scene's first frame (this component starts first).
  void Start() override {
    PreStart();
    PostStart();
  }

 private:
  bool booted_ = false;
};

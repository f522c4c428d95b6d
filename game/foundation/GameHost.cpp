#include "game/foundation/GameHost.h"

#include "engine/Log.h"
#include "game/foundation/DVR.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/SettingsManager.h"
#include "game/world/LevelManager.h"

namespace {

// A manager on its own child of the game manager's object, named like its class.
template <class T>
T& AddManager(engine::Scene& scene, engine::GameObject& root, const char* name) {
  return scene.CreateObject(name, &root).AddComponent<T>();
}

}  // namespace

const char* GameHost::AppVersion() {
#ifdef AGEFORGE_VERSION
  return AGEFORGE_VERSION;
#else
  return "0.1.0";
#endif
}

GameHost::GameHost(engine::DataFolder folder, engine::Services services)
    : folder_(std::move(folder)), services_(std::move(services)) {}

GameHost::~GameHost() {
  // The scene's components hold pointers to the services, the saves and the data: they go first.
  scene_.reset();
  // Nothing published may keep pointing at what goes away with the host: the save manager, the
  // game data (and the visual data inside it) and the services' store of tunable values.
  if (Singleton<SaveManagerCore>::THIS == saves_.get()) Singleton<SaveManagerCore>::THIS = nullptr;
  if (data_ && SSingleton<GameData>::THIS == data_.get()) SSingleton<GameData>::THIS = nullptr;
  if (data_ && SSingleton<VisualData>::THIS == &data_->gameVisualData) SSingleton<VisualData>::THIS = nullptr;
  if (services_.publisher && &DVR::Store() == &services_.publisher->RemoteConfig()) DVR::UseStore(nullptr);
}

std::unique_ptr<GameHost> GameHost::Create(const Options& options, engine::Services services,
                                           std::shared_ptr<engine::Clock> clock, std::vector<std::string>& errors) {
  if (!clock) clock = std::make_shared<engine::SystemClock>();
  engine::DataFolder folder = engine::DataFolder::FromOption(options.dataDir);
  if (const engine::FileResult made = folder.Ensure(); !made) {
    errors.push_back("data folder " + folder.Root().string() + ": " + made.message);
    return nullptr;
  }

  GameDataLoad load = GameData::LoadFrom(options.contentDir.empty() ? GameData::DefaultContentDir() : options.contentDir);
  if (!load.Ok()) {
    errors.insert(errors.end(), load.errors.begin(), load.errors.end());
    if (errors.empty()) errors.push_back("the game data did not load");
    return nullptr;
  }
  if (options.level && (*options.level < 1 || *options.level > static_cast<int>(load.data->levels.size()))) {
    errors.push_back("--level " + std::to_string(*options.level) + ": the levels authored are 1 to " +
                     std::to_string(load.data->levels.size()));
    return nullptr;
  }

  if (!options.lang.empty()) {
    const auto language = LocalizationLanguage::ParseLanguageOption(options.lang);
    if (!language) {
      errors.push_back("--lang " + options.lang + ": the languages are zh and en");
      return nullptr;
    }
    LocalizationLanguage::SetLanguageOverride(language);
  }

  std::unique_ptr<engine::Preferences> preferences;
  if (options.memoryPreferences)
    preferences = std::make_unique<engine::MemoryPreferences>();
  else
    preferences = std::make_unique<engine::FilePreferences>(folder.Root() / "preferences.json", *clock);
  auto host = Assemble(std::move(folder), std::move(load.data), std::move(preferences), std::move(services),
                       std::move(clock), options.seed);
  if (options.level && host->saves_->SaveData) host->saves_->SaveData->level = *options.level;
  return host;
}

std::unique_ptr<GameHost> GameHost::Assemble(engine::DataFolder folder, std::unique_ptr<GameData> data,
                                             std::unique_ptr<engine::Preferences> preferences,
                                             engine::Services services, std::shared_ptr<engine::Clock> clock,
                                             std::uint64_t seed) {
  if (!clock) clock = std::make_shared<engine::SystemClock>();
  std::unique_ptr<GameHost> host(new GameHost(std::move(folder), std::move(services)));
  host->data_ = std::move(data);
  host->preferences_ = std::move(preferences);
  host->clock_ = clock;
  host->saves_ = std::make_unique<SaveManagerCore>(host->folder_, *host->preferences_, *clock);
  host->saves_->SetDefaultSaveData(std::make_shared<const SaveData>(host->data_->defaultSaveData));
  host->BuildScene(seed, std::move(clock));
  return host;
}

void GameHost::BuildScene(std::uint64_t seed, std::shared_ptr<engine::Clock> clock) {
  scene_ = std::make_unique<engine::Scene>(seed, std::move(clock));
  engine::Scene& scene = *scene_;
  scene.AddSystem<engine::ServicesSystem>(services_);

  // The game manager comes first, so that it starts before every other component.
  engine::GameObject& root = scene.CreateObject("GameManager");
  GameManager& manager = root.AddComponent<GameManager>();
  manager_ = &manager;
  manager.gameData = data_.get();
  manager.preferences = preferences_.get();
  manager.publisher = services_.publisher.get();
  manager.saveManagerCore = saves_.get();

  manager.levelManagerBase = &AddManager<LevelManager>(scene, root, "LevelManager");
  manager.assetManager = &AddManager<AssetManager>(scene, root, "AssetManager");
  manager.onboardingManager = &AddManager<OnboardingManager>(scene, root, "OnboardingManager");
  AudioManager& audio = AddManager<AudioManager>(scene, root, "AudioManager");
  audio.canSound = [] { return SettingsManager::CanSound(); };
  audio.canSfx = [] { return SettingsManager::CanSfx(); };
  audio.currentLevel = [] { return LevelManagerBase::CurrentLevelIndex(); };
  manager.audioManager = &audio;
  manager.poolManager = &AddManager<PoolManager>(scene, root, "PoolManager");
  manager.particleManager = &AddManager<ParticleManager>(scene, root, "ParticleManager");
  manager.adManager = &AddManager<AdManager>(scene, root, "AdManager");
  manager.productManager = &AddManager<ProductManager>(scene, root, "ProductManager");
  AnalyticsManager& analytics = AddManager<AnalyticsManager>(scene, root, "AnalyticsManager");
  manager.analyticsManager = &analytics;
  manager.missionManager = &AddManager<MissionManager>(scene, root, "MissionManager");
  manager.uiManager = &AddManager<UIManager>(scene, root, "UIManager");

  CameraManager& camera = AddManager<CameraManager>(scene, root, "CameraManager");
  camera.camFollower = &scene.CreateObject("Follower", &camera.Owner()).AddComponent<Follower>();
  manager.cameraManager = &camera;
  manager.environmentCustomizer = &AddManager<EnvironmentCustomizer>(scene, root, "EnvironmentCustomizer");
  manager.world = &AddManager<World>(scene, root, "World");
  manager.radialMaskManager = &AddManager<RadialMaskManager>(scene, root, "RadialMaskManager");
  manager.cullManager = &AddManager<CullManager>(scene, root, "CullManager");
  manager.unlockToolDisplay = &AddManager<UnlockToolDisplay>(scene, root, "UnlockToolDisplay");
  manager.metaManager = &AddManager<MetaManager>(scene, root, "MetaManager");
  manager.metaMenu = &AddManager<MetaMenu>(scene, root, "MetaMenu");
  manager.toast = &AddManager<Toast>(scene, root, "Toast");
  manager.shopScreen = &AddManager<ShopScreen>(scene, root, "ShopScreen");
  manager.menuNavigator = &AddManager<MenuNavigator>(scene, root, "MenuNavigator");
  manager.ageMap = &AddManager<AgeMap>(scene, root, "AgeMap");
  manager.timeInfoVisual = &AddManager<TimeInfoVisual>(scene, root, "TimeInfoVisual");

  AnalyticsManager::Services analyticsServices;
  analyticsServices.publisher = services_.publisher.get();
  analyticsServices.gameAnalytics = services_.gameAnalytics.get();
  analyticsServices.preferences = preferences_.get();
  analyticsServices.appVersion = AppVersion();
  analyticsServices.currentLevel = [] { return LevelManagerBase::CurrentLevelIndex(); };
  analyticsServices.routineHost = &manager;
  analytics.Configure(std::move(analyticsServices));

  manager.Boot();
}

#include "game/foundation/GameHost.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/PreferencesWriter.h"
#include "engine/Routine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/SpriteAsset.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ModelTemplates.h"
#include "engine/serialization/Serializer.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/foundation/DVR.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/Layer.h"
#include "game/foundation/ParticleManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/UnitTemplates.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/SafeAreaManager.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/SettingsManager.h"
#include "game/ui/TextKeys.h"
#include "game/ui/UiTemplates.h"
#include "game/units/CharacterLinks.h"
#include "game/units/CinematicTemplates.h"
#include "game/units/HarvestTemplates.h"
#include "game/units/PortalTemplates.h"
#include "game/units/UnlockTemplates.h"
#include "game/units/HouseData.h"
#include "game/units/IPlayerLinks.h"
#include "game/units/HeroObject.h"
#include "game/world/BuilderModel.h"
#include "game/world/LevelManager.h"
#include "game/world/ModelAnimators.h"
#include "game/world/StructureLinks.h"
#include "game/world/WorldStage.h"

namespace {

// A manager on its own child of the game manager's object, named like its class.
template <class T>
T& AddManager(engine::Scene& scene, engine::GameObject& root, const char* name) {
  return scene.CreateObject(name, &root).AddComponent<T>();
}

// Asset keys of the templates the pools take: the unit objects under "Unit/<name>" (kept for the
// whole game), the models under "Model/<name>" (loaded on demand, released when a world is left).
constexpr const char* kUnitPrefix = "Unit/";
constexpr const char* kModelPrefix = "Model/";

// The keys that hold objects of the world itself (the units, named like the unit types, their
// discovery points and fragments); every other key names a model, a bar or an effect.
bool IsUnitKey(Pool key) {
  return (key >= Pool::Resource && key <= Pool::Dragon) || key == Pool::DiscoveryPoint || key == Pool::Fragment;
}

// The keys of the interface: bars, badges, displays and screens, spawned at once by whatever
// shows them, so their templates stay loaded; the models of a world are loaded on first spawn and
// released when the world is left.
bool IsResidentModelKey(Pool key) {
  const int k = static_cast<int>(key);
  const auto within = [k](Pool first, Pool last) { return k >= static_cast<int>(first) && k <= static_cast<int>(last); };
  return within(Pool::Image, Pool::DisplayBar) || key == Pool::UpgraderCanvas ||
         within(Pool::NumberProgressbar, Pool::NumberProgressbarWithStar) ||
         within(Pool::ProgressbarWithLevel, Pool::UIWaypointWorker) || within(Pool::SagaMapItemTool, Pool::SagaMapItemAge) ||
         within(Pool::ItemVisual, Pool::RetrieveOption) || key == Pool::KeyDisplay || key == Pool::TimeClock;
}

// The models raised piece by piece as deposits fill their building.
std::vector<std::string> BuiltModelKeys() {
  std::vector<std::string> keys;
  for (Pool first : {Pool::Room1, Pool::Outpost1, Pool::Farm1})
    for (int i = 0; i < 5; ++i) keys.emplace_back(PoolName(static_cast<Pool>(static_cast<int>(first) + i)));
  keys.emplace_back(PoolName(Pool::SkeletonBarrack1));
  return keys;
}

// Every model the pools hand out is a unit model: its bars float at the recipe's "bar" anchor,
// its effects at "effect", its sparks at "hit", and it has the animated parts every model has.
void FinishUnitModel(engine::GameObject& model) {
  UnitModel& parts = AttachModelParts(model);
  const auto anchor = [&](const char* name) { return model.FindChild(std::string("Anchor ") + name); };
  if (engine::GameObject* bar = anchor("bar")) parts.progressBarTarget = parts.levelBarTarget = bar;
  if (engine::GameObject* effect = anchor("effect")) parts.effectTarget = effect;
  if (engine::GameObject* hit = anchor("hit")) parts.sparkPosition = hit;
}

// The built models replace the plain ones of their keys: the builder's pieces, ghost and ring,
// with the recipe's anchors and the parts every unit model has.
void RegisterBuiltModelTemplates(engine::TemplateRegistry& templates, const std::shared_ptr<engine::ModelLibrary>& models) {
  for (const std::string& key : BuiltModelKeys()) {
    if (!models->Find(key)) continue;
    templates.RegisterTemplate(kModelPrefix + key, key, [models, key](engine::GameObject& root) {
      BuilderModel::Build(root, models, key);
      engine::AddModelAnchors(root, *models, key);
      FinishUnitModel(root);
    });
  }
}

// Which trigger volumes reach which: only a zone's reach reveals discovery points, and neither of
// them, nor a zone's safe-area disc, touches anything else (so walking never discovers).
void ConfigureLayers(engine::CollisionMatrix& matrix) {
  constexpr int kAll = engine::CollisionMatrix::kLayers;
  for (int other = 0; other < kAll; ++other) {
    matrix.Set(LayerIndex(Layer::DiscoveryPoint), other, false);
    matrix.Set(LayerIndex(Layer::Descoverer), other, false);
  }
  matrix.Set(LayerIndex(Layer::DiscoveryPoint), LayerIndex(Layer::Descoverer), true);
  for (Layer proxy : {Layer::Zone, Layer::ProxyPlayer, Layer::ProxyEnemy})
    for (Layer trigger : {Layer::Zone, Layer::ProxyPlayer, Layer::ProxyEnemy}) matrix.Set(LayerIndex(proxy), LayerIndex(trigger), false);
}

// One entry per key, in key order, pointing at the template registered for it. Keys with no
// template yet keep an empty entry, which the pool manager's check lists.
void AuthorPoolEntries(PoolManager& pools, const engine::TemplateRegistry& templates) {
  pools.poolDatas.resize(PoolCount);
  for (int i = 0; i < PoolCount; ++i) {
    const Pool key = static_cast<Pool>(i);
    PoolManager::PoolData& entry = pools.poolDatas[static_cast<std::size_t>(i)];
    if (!entry.prefab.assetReference.empty()) continue;
    const bool unit = IsUnitKey(key);
    const std::string asset = (unit ? kUnitPrefix : kModelPrefix) + std::string(PoolName(key));
    if (!templates.Contains(asset)) continue;
    entry.prefab.assetReference = asset;
    entry.lateLoad = !unit && !IsResidentModelKey(key);
  }
}

// A run started at a later level by name stands in a world whose earlier ages were built: the
// house gets the room of every earlier age it lacks, for the level to re-place in its row.
void GiveEarlierRooms(SaveData& save, const GameData& data, int level) {
  if (!save.houseData) save.houseData = std::make_shared<HouseData>();
  auto& rooms = save.houseData->roomDatas;
  const std::size_t earlier = std::min(static_cast<std::size_t>(std::max(level - 1, 0)), data.levels.size());
  for (std::size_t i = rooms.size(); i < earlier; ++i) {
    std::optional<RoomData> copy = engine::serialization::DeepClone(data.levels[i].roomData);
    if (!copy) break;
    rooms.push_back(std::make_shared<RoomData>(std::move(*copy)));
  }
  // ...and the hero arrives with the age's first tool, as it would from the age before: a hero
  // below it would carry nothing there.
  const auto row = static_cast<std::size_t>(level - 1);
  if (level < 1 || row >= data.houseDatabase.datas.size()) return;
  const ToolType first = data.houseDatabase.datas[row].minToolType;
  if (save.playerData) {
    save.playerData->toolType = std::max(save.playerData->toolType, first);
    save.playerData->maxTool = std::max(save.playerData->maxTool, first);
  }
  save.houseData->maxToolTypeUnlocked = std::max(save.houseData->maxToolTypeUnlocked, first);
}

constexpr const char* kLoadingScreenKey = "UI/LoadingScreen";

// Asset keys of the interface's drawn icons: "Sprites/<icon name>", each standing for the icon of
// that name (the window draws it; headless, the name alone travels).
constexpr const char* kSpritePrefix = "Sprites/";

// The icon an inline tag names: "resource3" for "<icon=resource3>"; empty when there is none.
std::string InlineIconName(const std::string& text) {
  constexpr std::string_view kOpen = "<icon=";
  const std::size_t start = text.find(kOpen);
  if (start == std::string::npos) return {};
  const std::size_t from = start + kOpen.size();
  const std::size_t end = text.find('>', from);
  return end == std::string::npos ? std::string() : text.substr(from, end - from);
}

// Every icon recipe of the content's sprites becomes a sprite asset the asset manager can load.
std::vector<std::string> RegisterSpriteAssets(engine::TemplateRegistry& templates, const std::filesystem::path& directory) {
  engine::SpriteLibrary library;
  // The window reports bad recipes when it draws them; here only the names are wanted.
  library.LoadDirectory(directory.string());
  std::vector<std::string> names = library.Names();
  for (const std::string& name : names) {
    const std::string key = kSpritePrefix + name;
    templates.RegisterAsset(key, [key, name]() -> std::shared_ptr<engine::Asset> {
      return std::make_shared<engine::SpriteAsset>(key, name);
    });
  }
  return names;
}

// The asset manager's resource sprites, one per age: the icon the age's amounts are written with
// (the visual data's inline icon of that age), so the counters, the texts and the flights agree.
void ListResourceSprites(AssetManager& assets, const GameData& data, const std::vector<std::string>& icons) {
  assets.resourceImages.clear();
  for (const std::string& insert : data.gameVisualData.globalResourceIconInsers) {
    const std::string name = InlineIconName(insert);
    if (std::find(icons.begin(), icons.end(), name) == icons.end()) {
      engine::Log::Error("assets: the age icon '", insert, "' names no sprite of the content");
      break;  // the ages after it would take the wrong places
    }
    assets.resourceImages.emplace_back(kSpritePrefix + name);
  }
}

// Sounds and effects are registered for the asset loader and their manager is configured; bad
// content leaves that manager empty (silent, or without effects) and the game still plays.
template <class Manager>
void LoadManagerContent(Manager& manager, engine::TemplateRegistry& templates, const std::filesystem::path& directory) {
  std::string error;
  if (!manager.LoadContent(templates, directory.string(), error)) engine::Log::Error(error);
}

// Where the game camera sits on the follower's rig: looking down the rig's offset at the hero.
constexpr float kCameraPitch = 59.0f;
// The rig's offset from the hero along that pitch: far enough that a phone held upright sees about
// sixteen units across, the hero's lit circle with the dark ground around it.
constexpr glm::vec3 kRigOffset{0.0f, 40.0f, -24.0f};
// The near plane sits well in front of the rig (nothing comes closer than the ground it looks down
// on), so the depth buffer can tell the beach from the water just above it.
constexpr float kCameraNearPlane = 8.0f;
constexpr float kCameraFarPlane = 200.0f;
constexpr glm::vec4 kSkyColour{0.53f, 0.75f, 0.92f, 1.0f};

// A damaged save is told to the player on the game screen, once the hero's links (its toasts)
// are up and a moment after the world shows, in one toast for everything set aside together.
constexpr float kRecoveredToastDelay = 1.0f;

// Whether any damaged file of those told together had its backup take its place.
struct RecoveredSaves {
  bool restored = false;
  bool waiting = false;
};

engine::Routine ToastRecoveredSave(std::shared_ptr<RecoveredSaves> saves) {
  co_await engine::Until{[] { return IPlayerLinks::THIS != nullptr; }};
  co_await engine::RealSeconds{kRecoveredToastDelay};
  const std::string_view key = saves->restored ? TextKeys::kSaveRestored : TextKeys::kSaveSetAside;
  *saves = {};
  IPlayerLinks::Get().Toast(LocalizationLanguage::THIS().GetText(key));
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
  // The save hooks reach into the scene: a file read after it is gone must not call them.
  if (saves_) {
    saves_->onSaveRecovered = nullptr;
    saves_->initGlobalPlayerData = nullptr;
  }
  // The scene's components hold pointers to the services, the saves and the data: they go first.
  scene_.reset();
  // Nothing published may keep pointing at what goes away with the host: the save manager, the
  // game data (and the visual data inside it) and the services' store of tunable values.
  if (Singleton<SaveManagerCore>::THIS == saves_.get()) Singleton<SaveManagerCore>::THIS = nullptr;
  if (data_ && SSingleton<GameData>::THIS == data_.get()) SSingleton<GameData>::THIS = nullptr;
  if (data_ && SSingleton<VisualData>::THIS == &data_->gameVisualData) SSingleton<VisualData>::THIS = nullptr;
  if (services_.publisher && &DVR::Store() == &services_.publisher->RemoteConfig()) DVR::UseStore(nullptr);
  // The settings keep their flags in these preferences and mirror them into this save.
  if (preferences_) SettingsManager::Release(*preferences_);
}

engine::Services GameHost::DesktopServices(const engine::DataFolder& folder, std::shared_ptr<const engine::Clock> clock) {
  return engine::Services::Desktop(folder, std::move(clock), AppVersion());
}

std::unique_ptr<GameHost> GameHost::Create(const Options& options, engine::Services services,
                                           std::shared_ptr<engine::Clock> clock, std::vector<std::string>& errors) {
  // Made already: handed over as they are (the maker runs before this call returns).
  return Create(
      options, [&services](const engine::DataFolder&, std::shared_ptr<const engine::Clock>) { return std::move(services); },
      std::move(clock), errors);
}

std::unique_ptr<GameHost> GameHost::Create(const Options& options, const ServicesMaker& makeServices,
                                           std::shared_ptr<engine::Clock> clock, std::vector<std::string>& errors) {
  if (!clock) clock = std::make_shared<engine::SystemClock>();
  engine::DataFolder folder = engine::DataFolder::FromOption(options.dataDir);
  if (const engine::FileResult made = folder.Ensure(); !made) {
    errors.push_back("data folder " + folder.Root().string() + ": " + made.message);
    return nullptr;
  }

  const std::filesystem::path contentDir = options.contentDir.empty() ? GameData::DefaultContentDir() : options.contentDir;
  Content load = options.content ? options.content() : LoadContent(contentDir);
  if (!load.data || !load.errors.empty()) {
    errors.insert(errors.end(), load.errors.begin(), load.errors.end());
    if (errors.empty()) errors.push_back("the game data did not load");
    return nullptr;
  }
  // A bad recipe leaves only its model out; the game still plays.
  if (load.models)
    for (const std::string& problem : load.models->Errors()) engine::Log::Error("models: ", problem);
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

  // A preferences write killed before its rename leaves a temporary file beside it.
  engine::Files::RemoveStaleTemporaries(folder.Root());
  std::unique_ptr<engine::Preferences> preferences;
  if (options.memoryPreferences)
    preferences = std::make_unique<engine::MemoryPreferences>();
  else
    preferences = std::make_unique<engine::FilePreferences>(folder.Root() / engine::FilePreferences::kFileName, *clock);
  engine::Services services = makeServices ? makeServices(folder, clock) : engine::Services::Null();
  auto host = Build(std::move(folder), std::move(load.data), std::move(preferences), std::move(services),
                    std::move(clock), options.seed, contentDir, std::move(load.models), options.beforeBoot);
  if (options.level && host->saves_->SaveData) {
    SaveData& save = *host->saves_->SaveData;
    save.level = *options.level;
    GiveEarlierRooms(save, host->Data(), *options.level);
    // A level asked for by name is played, not the opening cinematic before it.
    GameManager::SetVersionKeyBool(GameManager::CinematicVersionKey(), true);
  }
  return host;
}

std::string GameHost::UnsavedProgress() {
  if (const std::string& failure = saves_->SaveFailure(); !failure.empty()) return failure;
  if (const engine::FileResult flushed = preferences_->Flush(); !flushed) return "preferences: " + flushed.message;
  return {};
}

std::unique_ptr<GameHost> GameHost::Assemble(engine::DataFolder folder, std::unique_ptr<GameData> data,
                                             std::unique_ptr<engine::Preferences> preferences,
                                             engine::Services services, std::shared_ptr<engine::Clock> clock,
                                             std::uint64_t seed, SceneHook beforeBoot) {
  return Build(std::move(folder), std::move(data), std::move(preferences), std::move(services), std::move(clock), seed,
               {}, nullptr, beforeBoot);
}

GameHost::Content GameHost::LoadContent(const std::filesystem::path& contentDir) {
  Content content;
  GameDataLoad tables = GameData::LoadFrom(contentDir);
  content.data = std::move(tables.data);
  content.errors = std::move(tables.errors);
  content.models = std::make_shared<engine::ModelLibrary>();
  content.models->LoadDirectory((contentDir / "models").string());
  return content;
}

std::unique_ptr<GameHost> GameHost::Build(engine::DataFolder folder, std::unique_ptr<GameData> data,
                                          std::unique_ptr<engine::Preferences> preferences, engine::Services services,
                                          std::shared_ptr<engine::Clock> clock, std::uint64_t seed,
                                          const std::filesystem::path& contentDir,
                                          std::shared_ptr<engine::ModelLibrary> models, const SceneHook& beforeBoot) {
  if (!clock) clock = std::make_shared<engine::SystemClock>();
  std::unique_ptr<GameHost> host(new GameHost(std::move(folder), std::move(services)));
  host->models_ = models ? std::move(models) : std::make_shared<engine::ModelLibrary>();
  engine::RegisterModelTemplates(host->templates_, host->models_, kModelPrefix, FinishUnitModel);
  RegisterBuiltModelTemplates(host->templates_, host->models_);
  RegisterUnitTemplates(host->templates_, kUnitPrefix);
  RegisterHarvestTemplates(host->templates_, kUnitPrefix);
  RegisterPortalTemplates(host->templates_, kUnitPrefix, kModelPrefix);
  RegisterUnlockTemplates(host->templates_, kUnitPrefix, kModelPrefix);
  RegisterUiTemplates(host->templates_, kModelPrefix);
  RegisterCinematicTemplates(host->templates_, host->models_, kModelPrefix);
  if (!contentDir.empty()) host->spriteNames_ = RegisterSpriteAssets(host->templates_, contentDir / "sprites");
  LoadingScreen::RegisterTemplate(host->templates_, kLoadingScreenKey);
  host->data_ = std::move(data);
  host->preferences_ = std::move(preferences);
  host->clock_ = clock;
  host->saves_ = std::make_unique<SaveManagerCore>(host->folder_, *host->preferences_, *clock);
  // A save waits for its disk writes on the writer's thread, not in the frame that made it.
  host->saves_->SetBackgroundWrites(true);
  host->saves_->SetDefaultSaveData(std::make_shared<const SaveData>(host->data_->defaultSaveData));
  host->saves_->SetTables(host->data_.get());
  host->BuildScene(seed, std::move(clock), contentDir, beforeBoot);
  return host;
}

Shaker& GameHost::AddCamera(engine::GameObject& rig) {
  engine::Scene& scene = *scene_;
  // The shaken child sits between the rig and the camera: the follower moves the rig, a shake
  // offsets the child, and the camera rides on both.
  engine::GameObject& shaken = scene.CreateObject("Shaker", &rig);
  Shaker& shaker = shaken.AddComponent<Shaker>();
  engine::GameObject& object = scene.CreateObject("Main Camera", &shaken);
  object.GetTransform().SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
  engine::Camera& camera = object.AddComponent<engine::Camera>();
  camera.SetClearColor(kSkyColour);
  camera.SetClipPlanes(kCameraNearPlane, kCameraFarPlane);
  // What waits inside the exit portal (the next age's tool) is drawn only by what looks through it.
  camera.SetCullingMask(engine::Camera::kEverything & ~(1u << static_cast<unsigned>(LayerIndex(Layer::InsidePortal))));
  camera_ = &object;

  engine::GameObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({55.0f, -35.0f, 0.0f});
  sun.AddComponent<engine::DirectionalLight>();
  return shaker;
}

void GameHost::ConnectSaveHooks(GameManager& manager) {
  engine::Scene* scene = scene_.get();
  // A first launch's meta record gets its chest pools, drawn from the game's own random stream.
  saves_->initGlobalPlayerData = [scene](MetaGlobalPlayerData& meta) { meta.Init(scene->GameplayRandom()); };
  auto saves = std::make_shared<RecoveredSaves>();
  const engine::Handle<GameManager> host(&manager);
  saves_->onSaveRecovered = [saves, host](const SaveManagerBase::Recovery& recovery) {
    saves->restored = saves->restored || recovery.restored;
    if (saves->waiting) return;  // told together with the one already waiting
    saves->waiting = true;
    if (GameManager* owner = host.Get()) owner->StartRoutine(ToastRecoveredSave(saves));
  };
}

void GameHost::BuildScene(std::uint64_t seed, std::shared_ptr<engine::Clock> clock, const std::filesystem::path& contentDir,
                          const SceneHook& beforeBoot) {
  scene_ = std::make_unique<engine::Scene>(seed, std::move(clock));
  engine::Scene& scene = *scene_;
  ConfigureLayers(engine::PhysicsWorld::Of(scene).Matrix());
  scene.AddSystem<engine::ServicesSystem>(services_);
  scene.AddSystem<engine::AssetLoader>(templates_);
  scene.AddSystem<engine::PreferencesWriter>(*preferences_);

  // The game manager comes first, so that it starts before every other component.
  engine::GameObject& root = scene.CreateObject("GameManager");
  GameManager& manager = root.AddComponent<GameManager>();
  manager_ = &manager;
  manager.gameData = data_.get();
  manager.preferences = preferences_.get();
  manager.publisher = services_.publisher.get();
  manager.saveManagerCore = saves_.get();

  manager.levelManagerBase = &AddManager<LevelManager>(scene, root, "LevelManager");
  AssetManager& assets = AddManager<AssetManager>(scene, root, "AssetManager");
  assets.loadingScreen.assetReference = kLoadingScreenKey;
  if (!spriteNames_.empty()) ListResourceSprites(assets, *data_, spriteNames_);
  // The special forms' effects, by form: none has its own, Powerful's pillar, Fever's flame.
  for (Particle effect : {Particle::Stars, Particle::MagicPillarBlastGreen, Particle::FeverMode})
    assets.specialParticles.emplace_back(ParticleManager::AssetKey(effect));
  manager.assetManager = &assets;
  manager.onboardingManager = &AddManager<OnboardingManager>(scene, root, "OnboardingManager");
  AudioManager& audio = AddManager<AudioManager>(scene, root, "AudioManager");
  audio.canSound = [] { return SettingsManager::CanSound(); };
  audio.canSfx = [] { return SettingsManager::CanSfx(); };
  audio.currentLevel = [] { return LevelManagerBase::CurrentLevelIndex(); };
  manager.audioManager = &audio;
  if (!contentDir.empty()) LoadManagerContent(audio, templates_, contentDir / "sounds");
  PoolManager& pools = AddManager<PoolManager>(scene, root, "PoolManager");
  AuthorPoolEntries(pools, templates_);
  manager.poolManager = &pools;
  ParticleManager& particles = AddManager<ParticleManager>(scene, root, "ParticleManager");
  if (!contentDir.empty()) LoadManagerContent(particles, templates_, contentDir / "particles");
  manager.particleManager = &particles;
  AdManager& ads = AddManager<AdManager>(scene, root, "AdManager");
  ads.publisher = services_.publisher.get();
  manager.adManager = &ads;
  manager.productManager = &AddManager<ProductManager>(scene, root, "ProductManager");
  AnalyticsManager& analytics = AddManager<AnalyticsManager>(scene, root, "AnalyticsManager");
  manager.analyticsManager = &analytics;
  manager.missionManager = &AddManager<MissionManager>(scene, root, "MissionManager");
  // The settings and the safe area come before the game screen that shows them.
  AddManager<SettingsManager>(scene, root, "SettingsManager");
  AddManager<SafeAreaManager>(scene, root, "SafeAreaManager");
  manager.uiManager = &AddManager<UIManager>(scene, root, "UIManager");

  CameraManager& camera = AddManager<CameraManager>(scene, root, "CameraManager");
  Follower& follower = scene.CreateObject("Follower", &camera.Owner()).AddComponent<Follower>();
  follower.offset = follower.lockOffset = kRigOffset;
  camera.camFollower = &follower;
  camera.camShaker = &AddCamera(follower.Owner());
  camera.gameCamera = camera_->GetComponent<engine::Camera>();
  camera.gameCameraTransform = camera_->GetHandle();
  manager.cameraManager = &camera;
  EnvironmentCustomizer& environment = AddManager<EnvironmentCustomizer>(scene, root, "EnvironmentCustomizer");
  manager.environmentCustomizer = &environment;
  World& world = AddManager<World>(scene, root, "World");
  // The game's answers to what structures and characters ask of the systems above them.
  world.Owner().AddComponent<StructureLinks>();
  world.Owner().AddComponent<CharacterLinks>();
  BuildWorldStage(scene, world, contentDir.empty() ? contentDir : contentDir / "particles");
  manager.world = &world;
  AddHero(scene, root, world, contentDir.empty() ? contentDir : contentDir / "particles");
  // The rig frames the hero (its spot before the hero's own scene object exists).
  if (!follower.target)
    if (Unit* hero = world.player.Get()) follower.target = hero->Owner().GetHandle();
  RadialMaskManager& masks = AddManager<RadialMaskManager>(scene, root, "RadialMaskManager");
  masks.groundMaterial = environment.groundMaterial;
  manager.radialMaskManager = &masks;
  CullManager& cull = AddManager<CullManager>(scene, root, "CullManager");
  cull.cullCamera = camera.gameCamera;
  manager.cullManager = &cull;
  manager.unlockToolDisplay = &AddManager<UnlockToolDisplay>(scene, root, "UnlockToolDisplay");
  manager.metaManager = &AddManager<MetaManager>(scene, root, "MetaManager");
  manager.metaMenu = &AddManager<MetaMenu>(scene, root, "MetaMenu");
  manager.toast = &AddManager<Toast>(scene, root, "Toast");
  manager.shopScreen = &AddManager<ShopScreen>(scene, root, "ShopScreen");
  manager.menuNavigator = &AddManager<MenuNavigator>(scene, root, "MenuNavigator");
  manager.ageMap = &AddManager<AgeMap>(scene, root, "AgeMap");
  manager.timeInfoVisual = &AddManager<TimeInfoVisual>(scene, root, "TimeInfoVisual");
  manager.exitPanel = &AddManager<ExitPanel>(scene, root, "ExitPanel");

  AnalyticsManager::Services analyticsServices;
  analyticsServices.publisher = services_.publisher.get();
  analyticsServices.gameAnalytics = services_.gameAnalytics.get();
  analyticsServices.preferences = preferences_.get();
  analyticsServices.appVersion = AppVersion();
  analyticsServices.currentLevel = [] { return LevelManagerBase::CurrentLevelIndex(); };
  analyticsServices.routineHost = &manager;
  analytics.Configure(std::move(analyticsServices));

  ConnectSaveHooks(manager);
  if (beforeBoot) beforeBoot(scene);
  manager.Boot();
}

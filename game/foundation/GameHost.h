#pragma once
// Everything a running game is made of, built in one place for both programs and the tests: the
// authored data, the preferences and saves in the data folder, the platform services, and the one
// scene with its managers, booted in the order the game manager defines.
//
//   auto host = GameHost::Create(options, GameHost::DesktopServices, clock, errors);
//   if (!host) { print errors; exit }
//   while (playing) host->GetScene().Frame(dt);
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/pool/TemplateRegistry.h"
#include "engine/services/Services.h"

namespace engine {
class ModelLibrary;
}

class GameData;
struct GameDataLoad;
class GameManager;
class Shaker;
class SaveManagerCore;

class GameHost {
 public:
  /// Called once the scene's objects exist and before the game boots, so a program adds what only
  /// it has (a window's input, interface and render systems) to the scene the game runs in.
  using SceneHook = std::function<void(engine::Scene& scene)>;
  /// Makes the platform services once the data folder is known, since their files live in it.
  using ServicesMaker =
      std::function<engine::Services(const engine::DataFolder& folder, std::shared_ptr<const engine::Clock> clock)>;

  /// What the content folder holds that a host is made from: the tables and the model recipes.
  /// Read by LoadContent on any thread, so a program can read it while its window opens.
  struct Content {
    std::unique_ptr<GameData> data;
    std::vector<std::string> errors;  // why the tables did not load (the game cannot start)
    std::shared_ptr<engine::ModelLibrary> models;  // its own problems leave only their models out
  };
  /// Reads the tables and the model recipes of `contentDir`; logs nothing (Create does).
  static Content LoadContent(const std::filesystem::path& contentDir);

  struct Options {
    /// Saves, preferences and service logs; empty for the default data folder.
    std::filesystem::path dataDir;
    /// The authored content; empty for this build's content folder.
    std::filesystem::path contentDir;
    /// Seed of the scene's random streams.
    std::uint64_t seed = 1;
    /// Level to play instead of the saved one (1-based).
    std::optional<int> level;
    /// "zh" or "en" to force the language of the texts; empty follows the device.
    std::string lang;
    /// Preferences kept in memory instead of the data folder's file (tests).
    bool memoryPreferences = false;
    /// See SceneHook; none for the headless game.
    SceneHook beforeBoot;
    /// The content of `contentDir`, read beforehand (waited for here, as the desktop program reads
    /// it while its window opens); empty: Create reads it.
    std::function<Content()> content;
  };

  /// Loads the content, prepares the data folder, builds the scene and boots it. On a problem that
  /// must stop the game (content that does not load, a data folder that cannot be made, a level
  /// that is not authored) returns null with one line per problem in `errors`.
  static std::unique_ptr<GameHost> Create(const Options& options, const ServicesMaker& makeServices,
                                          std::shared_ptr<engine::Clock> clock, std::vector<std::string>& errors);
  /// The same with services made beforehand (test doubles, the null services).
  static std::unique_ptr<GameHost> Create(const Options& options, engine::Services services,
                                          std::shared_ptr<engine::Clock> clock, std::vector<std::string>& errors);
  /// The services both programs run on: remote values from `remote_config.json` in the data
  /// folder (read again whenever it changes), analytics appended to `analytics.jsonl` and
  /// `game_analytics.jsonl` there, and HTTP over the network.
  static engine::Services DesktopServices(const engine::DataFolder& folder, std::shared_ptr<const engine::Clock> clock);
  /// Builds and boots the game from parts made by the caller (tests: a small table, preferences in
  /// memory, test doubles). `folder` must exist.
  static std::unique_ptr<GameHost> Assemble(engine::DataFolder folder, std::unique_ptr<GameData> data,
                                            std::unique_ptr<engine::Preferences> preferences,
                                            engine::Services services, std::shared_ptr<engine::Clock> clock,
                                            std::uint64_t seed = 1, SceneHook beforeBoot = {});
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  engine::Scene& GetScene() { return *scene_; }
  GameManager& Manager() { return *manager_; }
  GameData& Data() { return *data_; }
  SaveManagerCore& Saves() { return *saves_; }
  engine::Preferences& Prefs() { return *preferences_; }
  engine::Services& GetServices() { return services_; }
  const engine::DataFolder& Folder() const { return folder_; }
  /// What the pools and managers load by asset key. A pool entry takes the template registered
  /// (before the scene is built) under "Unit/<pool name>" for the unit keys, "Model/<pool name>"
  /// for the others ("Model/Resource3", made from the model recipes).
  engine::TemplateRegistry& Templates() { return templates_; }
  /// The model recipes (empty when the host was assembled without a content folder).
  engine::ModelLibrary& Models() { return *models_; }
  /// The camera the world is drawn with.
  engine::GameObject& MainCamera() { return *camera_; }

  /// Why the progress of this run is not all on disk, or "" when it is: the latest save of the
  /// player or world file failed, or the preferences could not be written (retried here). A
  /// program asks once it has paused the game to quit, and fails its run when this is not empty.
  std::string UnsavedProgress();

  /// The version the analytics sessions and once-per-version keys are made with.
  static const char* AppVersion();

 private:
  GameHost(engine::DataFolder folder, engine::Services services);
  static std::unique_ptr<GameHost> Build(engine::DataFolder folder, std::unique_ptr<GameData> data,
                                         std::unique_ptr<engine::Preferences> preferences, engine::Services services,
                                         std::shared_ptr<engine::Clock> clock, std::uint64_t seed,
                                         const std::filesystem::path& contentDir,
                                         std::shared_ptr<engine::ModelLibrary> models, const SceneHook& beforeBoot);
  void BuildScene(std::uint64_t seed, std::shared_ptr<engine::Clock> clock, const std::filesystem::path& contentDir,
                  const SceneHook& beforeBoot);
  /// The save manager's hooks: a first launch's chest pools, and a toast for a damaged save.
  void ConnectSaveHooks(GameManager& manager);
  /// The camera on its shaken child of `rig`; returns the shaker.
  Shaker& AddCamera(engine::GameObject& rig);

  engine::DataFolder folder_;
  engine::Services services_;
  std::shared_ptr<engine::Clock> clock_;  // the save manager and the scene read it
  std::unique_ptr<GameData> data_;
  std::unique_ptr<engine::Preferences> preferences_;
  std::unique_ptr<SaveManagerCore> saves_;
  engine::TemplateRegistry templates_;       // the scene's asset loader reads it
  std::shared_ptr<engine::ModelLibrary> models_;  // shared with the model templates
  std::vector<std::string> spriteNames_;          // the content's icons, each a "Sprites/<name>" asset
  // Declared last: the scene's components refer to everything above, so it goes first.
  std::unique_ptr<engine::Scene> scene_;
  GameManager* manager_ = nullptr;
  engine::GameObject* camera_ = nullptr;
};

/*
 * Boots the game without a window from the shipped content and checks what comes up: pools,
 * loading screen, opening scene and the per-frame component lists. The fixture creates one host
 * per test through GameHost::Create, with null services and a manual clock. Nothing moves by
 * itself: a test advances the game, by Frames or a headless runner, and then reads the published
 * managers. Content that must not boot is tried outside the fixture, on a damaged copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/pool/AssetLoader.h"
#include "engine/render/ModelTemplates.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/world/World.h"
#include "game/units/Barrack.h"
#include "game/units/Chester.h"
#include "game/units/Collectable.h"
#include "game/units/Creature.h"
#include "game/units/Dragon.h"
#include "game/units/Effigy.h"
#include "game/units/Enemy.h"
#include "game/units/Farm.h"
#include "game/units/Fragment.h"
#include "game/units/Gun.h"
#include "game/units/House.h"
#include "game/units/KidnapSequence.h"
#include "game/units/Minion.h"
#include "game/units/Pickable.h"
#include "game/units/Portal.h"
#include "game/units/Resource.h"
#include "game/units/Unlocker.h"
#include "game/units/Upgrader.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/Outpost.h"
#include "game/world/Room.h"
#include "game/world/LevelManager.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

namespace {

// The pooled object carries a component of class T.
template <class T>
bool Clones(engine::GameObject& object) {
  // A template, so each instantiation can be stored as a plain function pointer beside its pool in
  // the table of cases.
  return object.GetComponent<T>() != nullptr;
}

// The host built from this build's content, as both programs build it.
struct GameHostContent : ::testing::Test {
  // Declared before the host, so it already records while the host boots. Members are destroyed in
  // reverse order, so the host also goes away before the folder it works in.
  engine::ScopedLogCapture logs;
  TempFolder folder;
  std::unique_ptr<GameHost> host;
  int hookCalls = 0;
  bool bootedBeforeHook = false;
  bool sawTheManagers = false;

  void SetUp() override {
    GameHost::Options options = FreshHostOptions(folder.Path());
    // The hook runs inside Create and writes to the fixture, so the flags are final when the test
    // body starts. PoolManager::THIS serves as the sign of a boot: it is still null if nothing has
    // been published.
    options.beforeBoot = [this](engine::Scene& scene) {
      ++hookCalls;
      // The scene's objects exist; nothing has started yet.
      sawTheManagers = scene.Find("GameManager") != nullptr;
      bootedBeforeHook = PoolManager::THIS != nullptr;
    };
    std::vector<std::string> errors;
    host = GameHost::Create(options, engine::Services::Null(), std::make_shared<engine::ManualClock>(), errors);
    // A fatal failure in SetUp skips the test body, which is why the tests use host without
    // checking it.
    ASSERT_TRUE(host) << (errors.empty() ? "" : errors.front());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) host->GetScene().Frame(1.0f / 60.0f);
  }
};

TEST_F(GameHostContent, ModelPoolsFindTheirTemplatesAndSpawnModels) {
  EXPECT_EQ(hookCalls, 1);
  EXPECT_TRUE(sawTheManagers);
  EXPECT_FALSE(bootedBeforeHook) << "the hook runs before the game manager boots and publishes";
  // The Pool value itself is the index into poolDatas in the lines below, so the table needs one
  // entry per pool, in enum order.
  ASSERT_EQ(PoolManager::THIS->poolDatas.size(), static_cast<std::size_t>(PoolCount));
  // Every key the checks still list lacks a template altogether; none names an unknown key.
  for (const std::string& problem : PoolManager::Check())
    EXPECT_EQ(problem.find("unknown asset key"), std::string::npos) << problem;
  for (Pool key : {Pool::Resource3, Pool::Tool12, Pool::Portal1, Pool::Creature7, Pool::ToolShadow}) {
    const auto& entry = PoolManager::THIS->poolDatas[static_cast<std::size_t>(key)];
    // The reference is derived from the pool's name, such as Model/Resource3 for Resource3, so
    // renaming a pool without its model breaks the lookup.
    EXPECT_EQ(entry.prefab.assetReference, "Model/" + std::string(PoolName(key)));
    EXPECT_TRUE(host->Templates().Contains(entry.prefab.assetReference));
  }
  // The unit objects are not models: their entries take the unit templates and stay loaded.
  const auto& unit = PoolManager::THIS->poolDatas[static_cast<std::size_t>(Pool::Resource)];
  EXPECT_EQ(unit.prefab.assetReference, "Unit/Resource");
  EXPECT_FALSE(unit.lateLoad);

  engine::GameObject* model = nullptr;
  // The clone arrives through the callback, not as a result, so frames must run before model is
  // read. The callback writes to a local, which is still alive when it fires.
  PoolManager::SpawnAsync(Pool::Resource3, nullptr, [&](engine::GameObject* clone) { model = clone; });
  Frames(3);
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->GetComponent<engine::RecipeModel>(), nullptr);
  EXPECT_EQ(model->GetComponent<engine::RecipeModel>()->Key(), "Resource3");
}

TEST_F(GameHostContent, EveryUnitPoolClonesTheUnitsOwnClass) {
  Frames(3);
  const std::vector<std::pair<Pool, bool (*)(engine::GameObject&)>> cases = {
      {Pool::Resource, &Clones<Resource>}, {Pool::Portal, &Clones<Portal>},
      {Pool::Collectable, &Clones<Collectable>}, {Pool::Outpost, &Clones<Outpost>},
      {Pool::Enemy, &Clones<Enemy>}, {Pool::Chester, &Clones<Chester>},
      {Pool::Effigy, &Clones<Effigy>}, {Pool::Creature, &Clones<Creature>},
      {Pool::Unlocker, &Clones<Unlocker>}, {Pool::Pickable, &Clones<Pickable>},
      {Pool::House, &Clones<House>}, {Pool::Minion, &Clones<Minion>},
      {Pool::Barrack, &Clones<Barrack>}, {Pool::Room, &Clones<Room>},
      {Pool::Farm, &Clones<Farm>}, {Pool::Upgrader, &Clones<Upgrader>},
      {Pool::Gun, &Clones<Gun>}, {Pool::Dragon, &Clones<Dragon>},
      {Pool::DiscoveryPoint, &Clones<DiscoveryPoint>}, {Pool::Fragment, &Clones<Fragment>},
  };
  for (const auto& [key, ownClass] : cases) {
    engine::GameObject* clone = PoolManager::Spawn(key);
    ASSERT_NE(clone, nullptr) << PoolName(key) << " has a template";
    EXPECT_TRUE(ownClass(*clone)) << PoolName(key) << " clones its own unit class";
    PoolManager::Despawn(key, *clone);
  }
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(GameHostContent, FirstLaunchShowsTheLoadingScreenWhichFillsWhenAnimated) {
  Frames(5);
  ASSERT_NE(LoadingScreen::THIS, nullptr) << "the cinematic loads behind the loading screen";
  ASSERT_NE(LoadingScreen::THIS->textTMP.Get(), nullptr);
  EXPECT_FALSE(LoadingScreen::THIS->textTMP.Get()->GetText().empty());
  bool done = false;
  // Half a second is 30 frames. After 10 of them, about 0.17 s, the bar must stand between empty
  // and full; after 40, about 0.67 s, it is full and the callback has run.
  LoadingScreen::THIS->Animate(0.5f, [&] { done = true; });
  Frames(10);
  EXPECT_GT(LoadingScreen::THIS->Fill(), 0.0f);
  EXPECT_LT(LoadingScreen::THIS->Fill(), 1.0f);
  EXPECT_FALSE(done);
  Frames(30);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(LoadingScreen::THIS->Fill(), 1.0f);
  EXPECT_NE(host->GetScene().GetSystem<engine::AssetLoader>(), nullptr);
}

// Content whose numbers pick rows outside their tables never starts: the program says which file
// and which key, instead of crashing once the world is built.
TEST(GameHostBrokenContent, AHouseLevelPastTheTablesStopsTheBootNamingTheFileAndKeyPath) {
  namespace fs = std::filesystem;
  engine::ScopedLogCapture logs;
  TempFolder temp;
  const fs::path content = temp / "content";
  fs::copy(GameData::DefaultContentDir(), content, fs::copy_options::recursive);
  const fs::path level = content / "levels/Level3.json";
  // The reading stream is a temporary that closes with this statement, so the file can be
  // rewritten two lines on.
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(level));
  doc["worldShallowData"]["houseLevel"] = 40;
  std::ofstream(level) << doc.dump(2);

  GameHost::Options options = FreshHostOptions(temp / "data");
  options.contentDir = content;
  options.level = 3;
  std::vector<std::string> errors;
  auto host = GameHost::Create(options, engine::Services::Null(), std::make_shared<engine::ManualClock>(), errors);
  // Create reports bad content by returning null and filling errors; it neither throws nor hands
  // back a half-built host.
  EXPECT_EQ(host, nullptr);
  std::string all;
  for (const std::string& error : errors) all += error + "\n";
  EXPECT_NE(all.find("content/levels/Level3.json: worldShallowData.houseLevel: level 40 is outside 1 to 10"), std::string::npos)
      << all;
}

// A first launch as both programs boot it: the loading screen shows one saying and one bar that
// moves from empty to full over the warm-ups' six seconds (no warm-up holds it longer), and
// since the opening sequence has no template yet, the launch goes on to the first age.
TEST_F(GameHostContent, AFirstLaunchFillsTheLoadingBarWithinItsStepsAndOpensOnTheOpeningScene) {
  engine::HeadlessRunner runner(host->GetScene());
  runner.Run(2);
  ASSERT_NE(LoadingScreen::THIS, nullptr) << "the first launch loads behind the loading screen";
  const engine::Text* line = LoadingScreen::THIS->textTMP.Get();
  ASSERT_NE(line, nullptr);
  std::vector<std::string> sayings;
  // The screen holds localisation keys while the line shows translated text, so the keys are
  // translated before the comparison.
  for (const std::string& key : LoadingScreen::THIS->sayings) sayings.push_back(LocalizationLanguage::THIS().GetText(key));
  EXPECT_NE(std::find(sayings.begin(), sayings.end(), line->GetText()), sayings.end())
      << "a saying shows, not '" << line->GetText() << "'";
  const std::string saying = line->GetText();

  float last = LoadingScreen::THIS->Fill();
  int moved = 0;
  bool fell = false;
  // Runs at most 1200 frames, 20 seconds, and stops early when the callback returns true. The
  // pointer is read anew each frame because the screen disappears at the end of the load; last
  // then keeps the final fill seen.
  runner.Run(60 * 20, [&] {
    const LoadingScreen* screen = LoadingScreen::THIS;
    if (!screen) return true;
    const float fill = screen->Fill();
    // A drop under 0.0001 counts as float noise, not as the bar restarting.
    fell = fell || fill < last - 1e-4f;
    if (fill > last) ++moved;
    last = fill;
    EXPECT_EQ(screen->textTMP.Get()->GetText(), saying) << "one saying for the whole load";
    return false;
  });
  EXPECT_EQ(LoadingScreen::THIS, nullptr);
  EXPECT_FALSE(fell) << "the bar never starts again";
  // Six seconds are about 360 frames, so more than 300 with a rise means that the bar crept up
  // almost throughout instead of jumping at a few steps.
  EXPECT_GT(moved, 60 * 5) << "the bar moves through the load";
  EXPECT_GT(last, 0.99f);
  EXPECT_LT(runner.SecondsRun(), 6.0 + 0.5) << "the loading screen lasts the warm-ups' steps";

  // The opening scene plays: its hero and its sequence, no base room; it is not passed yet, so
  // the next launch would open on it again.
  World* world = World::THIS;
  ASSERT_NE(world, nullptr);
  EXPECT_TRUE(LevelManager::CinematicLevel);
  EXPECT_NE(world->player.Get(), nullptr);
  EXPECT_TRUE(world->rooms.empty());
  EXPECT_NE(KidnapSequence::THIS, nullptr);
  EXPECT_FALSE(GameManager::IsVersionKeyComplete(GameManager::CinematicVersionKey()));
  EXPECT_FALSE(logs.Contains("error: ")) << logs.Text();
}

}  // namespace

namespace {

TEST_F(GameHostContent, AFrameWalksOnlyTheActiveComponentsThatHaveWork) {
  Frames(120);
  engine::Scene& scene = host->GetScene();
  std::size_t total = 0, active = 0;
  // The walk takes in inactive components too, which the first comparison relies on: pooled clones
  // raise total but not active.
  scene.ForEachComponent([&](engine::Component& c) {
    ++total;
    if (c.IsActiveAndEnabled()) ++active;
  });
  EXPECT_LT(active, total) << "the pools hold inactive clones";
  // Inactive clones must not be in the walked lists, so their length is bounded by the active
  // count; for updates it must even be strictly smaller.
  EXPECT_LE(scene.FixedUpdateCount(), active);
  EXPECT_LE(scene.LateUpdateCount(), active);
  EXPECT_LT(scene.UpdateCount(), active) << "active components with no update of their own are not walked either";
}

}  // namespace

// The first age's automation played headless on the shipped content, through the hero: once the
// house has unlocked the age's last tool, its room shows a farm and a barrack; the hero fills the
// barrack and a worker comes out that harvests on its own, waits at its barrack when full and
// hands its load to the hero; the farm grows goods on the world's tick, stacks them and hands them
// to the hero standing at it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/render/ModelTemplates.h"
#include "game/foundation/PoolManager.h"
#include "game/guidance/AnalyticsManager.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/guidance/OnboardingManager.h"
#include "game/units/Barrack.h"
#include "game/units/Farm.h"
#include "game/units/Fragment.h"
#include "game/units/House.h"
#include "game/units/IPickable.h"
#include "game/units/Minion.h"
#include "game/units/Pickable.h"
#include "game/units/PlayerData.h"
#include "game/units/Resource.h"
#include "game/units/ResourceData.h"
#include "game/world/IResourceFlights.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SSingleton.h"
#include "game/units/UnitSensor.h"
#include "game/foundation/CameraManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWaypoint.h"
#include "game/ui/UIWaypointAlpha.h"
#include "game/world/World.h"
#include "support/HeroHost.h"

namespace {

// A product that the hero takes when it is handed over: it pays its value into the hero and goes
// back to its pool (what the harvest's pickables do on arrival).
class HandedProduct : public Unit, public IPickable {
 public:
  static constexpr int kValue = 3;
  inline static int pickableFlagsCleared = 0;
  void Lift() override {}
  void Pick(Character& pickedBy) override {
    pickedBy.OnTransactionUI(kValue);
    OnRemoveFromUnits();
  }
  void SetPickable(bool pickable) override {
    if (!pickable) ++pickableFlagsCleared;
  }
};

class WorkersAndFarms : public ::testing::Test, protected HeroHost {
 protected:
  engine::ScopedLogCapture logs;
  Player* hero = nullptr;
  Room* base = nullptr;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(BootIntoFirstAge(error)) << error << "\n" << logs.Text();
    hero = Hero();
    base = dynamic_cast<Room*>(World::THIS->rooms.front());
    ASSERT_NE(base, nullptr);
    TakeStick();
    // The tutorial is behind this player, and the age's tools are all unlocked: the room is
    // complete and its buildings stand in it, as in a saved game reloaded at that point.
    for (auto&& state : OnboardingManager::THIS->SavedData->states) state = false;
    House::UnlockTool(House::MaxToolOfWorld());
    PlayerData* record = hero->PublicData();
    record->toolType = record->maxTool = House::MaxToolOfWorld();
    hero->EvolveImmediate(record->toolType);
    ASSERT_TRUE(base->IsComplete());
    base->SpawnSubBuildings(false);
    for (const auto& handle : base->buildings) {
      if (auto* b = dynamic_cast<Barrack*>(handle.Get())) barrack = b;
      if (auto* f = dynamic_cast<Farm*>(handle.Get())) farm = f;
    }
    ASSERT_NE(barrack, nullptr) << "the first age's room holds a barrack";
    ASSERT_NE(farm, nullptr) << "and a farm";
    Frames(0.2f);
  }

  void TearDown() override {
    // Value still in the air lands before the game is torn down (a fragment that lands while the
    // scene is being destroyed would spawn its flight into it).
    Fragment::SettleAll();
    IResourceFlights::Settle();
  }

  /// Walks the hero to `unit` until its sensor has taken it on.
  bool WalkTo(Unit& unit, float seconds = 20.0f) {
    return WalkUntil(unit.Position(), [&] { return hero->CurrentInteractedUnit.Get() == &unit; }, seconds);
  }

  /// The worker is harvesting a node.
  static bool AtANode(const Minion& worker) {
    const Unit* target = worker.CurrentInteractedUnit.Get();
    return target && target->GetUnitType() == UnitType::Resource;
  }

  /// Gives the hero `amount` more than it can carry now (a rewarded grant is never cut).
  void Load(int amount) { hero->OnTransactionRV(amount); }

  /// Products that the hero can take (the harvest's own pickables come with their part).
  void UseHandedProducts() {
    const std::string key = "Test/HandedProduct";
    host->Templates().RegisterTemplate(key, "Pickable", [](engine::GameObject& root) { root.AddComponent<HandedProduct>(); });
    PoolManager::THIS->poolDatas[static_cast<std::size_t>(Pool::Pickable)].prefab.assetReference = key;
    HandedProduct::pickableFlagsCleared = 0;
  }

  /// The markers of full workers and farms shown on the game screen's waypoint canvas (the
  /// house's and the outposts' markers are not theirs).
  static std::vector<UIWaypoint*> ShownMarkers() {
    std::vector<UIWaypoint*> shown;
    engine::RectTransform* canvas = UIManager::THIS ? UIManager::THIS->waypointCanvas.Get() : nullptr;
    if (!canvas) return shown;
    for (engine::Transform* child : canvas->GetTransform().Children())
      if (auto* marker = child->Owner().GetComponent<UIWaypoint>();
          marker && !dynamic_cast<UIWaypointAlpha*>(marker) && child->Owner().ActiveInHierarchy())
        shown.push_back(marker);
    return shown;
  }
  /// Where the game camera shows a world point, in screen units (bottom-left origin).
  static glm::vec2 OnScreen(const glm::vec3& world) {
    return glm::vec2(CameraManager::THIS->gameCamera->WorldToScreenPoint(world));
  }

  Minion* Worker() const { return dynamic_cast<Minion*>(World::THIS->AnyWorker.Get()); }

  /// Fills the barrack through the hero and returns its worker.
  Minion* BuildBarrack() {
    Load(barrack->TotalMax());
    EXPECT_TRUE(barrack->CanReceive());
    EXPECT_TRUE(WalkTo(*barrack)) << "the hero reaches the barrack";
    EXPECT_TRUE(FramesUntil(30.0f, [&] { return barrack->IsComplete(); })) << barrack->TotalCurrent();
    return Worker();
  }

  /// Every node of the world used up, regrowing only much later.
  void UseUpEveryNode() {
    for (Unit* unit : std::vector<Unit*>(World::THIS->resources))
      if (auto* node = dynamic_cast<Resource*>(unit); node && node->resourceData) {
        node->resourceData->current = 0;
        node->resourceData->StampReborn();
        node->resourceData->rebornAt = World::LastNowInTicks + engine::Clock::SecondsToTicks(3600.0);
        node->UpdateByData(true);
      }
  }

  Barrack* barrack = nullptr;
  Farm* farm = nullptr;
};

TEST_F(WorkersAndFarms, AFilledBarrackMakesAWorkerThatHarvestsAndHandsItsLoadToTheHero) {
  EXPECT_FALSE(Worker());
  Minion* worker = BuildBarrack();
  ASSERT_NE(worker, nullptr) << "a worker comes out of the finished barrack\n" << logs.Text();
  EXPECT_EQ(worker->FindBelongingBarrack(), barrack);
  EXPECT_EQ(barrack->barrackData->deploy, 1);
  ASSERT_NE(barrack->barrackData->characterData, nullptr) << "the worker's record is kept with the barrack's";
  EXPECT_EQ(barrack->GetSpawnKey(), Pool::BarrackPodium);
  EXPECT_LE(worker->CurrentHealth(), worker->MaxHealth()) << "a new worker's hit points are within its maximum";
  EXPECT_EQ(worker->GetToolType(), Minion::ToolTypeForHero(hero->MaxToolTypeAchieved()));

  // The hero steps away; the worker walks to a node, harvests until full and waits at its barrack.
  WalkUntil(barrack->Position() + glm::vec3(0.0f, 0.0f, -8.0f), [] { return false; }, 2.0f);
  const glm::vec3 start = worker->Position();
  ASSERT_TRUE(FramesUntil(120.0f, [&] { return worker->IsCapacityFull(); }))
      << "the worker fills up on its own; it carries " << worker->CurrentAmount() << "\n" << logs.Text();
  EXPECT_GT(FlatDistance(worker->Position(), start) + FlatDistance(start, barrack->Position()), 0.5f);
  EXPECT_TRUE(worker->FullWaypointShown());
  ASSERT_TRUE(FramesUntil(60.0f, [&] {
    return FlatDistance(worker->Position(), barrack->Position()) <= Minion::kBarrackArrival + 0.2f;
  })) << "full, it goes home";

  // The hero comes by: the load goes over in the transaction's chunks.
  const int before = hero->CurrentAmount();
  const int carried = worker->CurrentAmount();
  ASSERT_TRUE(WalkUntil(worker->Position(), [&] { return worker->IsCapacityEmpty(); }, 30.0f))
      << "the worker unloads into the hero";
  // Credited as each chunk lands.
  EXPECT_TRUE(FramesUntil(5.0f, [&] { return hero->CurrentAmount() == before + carried; })) << hero->CurrentAmount();
  EXPECT_FALSE(worker->FullWaypointShown());
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(WorkersAndFarms, AFullWorkersMarkerStandsOverItOnScreenAndHoldsToTheEdgeTowardItOffScreen) {
  Minion* worker = BuildBarrack();
  ASSERT_NE(worker, nullptr);
  EXPECT_TRUE(ShownMarkers().empty());
  WalkUntil(barrack->Position() + glm::vec3(0.0f, 0.0f, -6.0f), [] { return false; }, 1.5f);
  ASSERT_TRUE(FramesUntil(120.0f, [&] { return worker->IsCapacityFull(); })) << logs.Text();
  ASSERT_TRUE(FramesUntil(60.0f, [&] {
    return FlatDistance(worker->Position(), barrack->Position()) <= Minion::kBarrackArrival + 0.2f;
  })) << "full, it goes home, near the hero";
  std::vector<UIWaypoint*> markers = ShownMarkers();
  ASSERT_EQ(markers.size(), 1u) << "a full worker raises one marker on the game screen";
  UIWaypoint* marker = markers.front();
  const engine::Camera& camera = *CameraManager::THIS->gameCamera;
  const glm::vec2 screen(static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight()));
  const glm::vec2 seen = marker->ScreenAim();
  ASSERT_TRUE(seen.x > UIWaypoint::kEdgeMargin && seen.x < screen.x - UIWaypoint::kEdgeMargin && seen.y > UIWaypoint::kEdgeMargin &&
              seen.y < screen.y - UIWaypoint::kEdgeMargin)
      << "the worker is in view at " << seen.x << "," << seen.y;
  EXPECT_LT(glm::length(marker->CanvasPosition() - seen), 2.0f) << "in view, the marker stands over the worker";

  // The hero walks far off: the worker is out of view, and its marker holds to the screen's edge
  // on its side, its arrow turned toward it.
  WalkUntil(barrack->Position() + glm::vec3(30.0f, 0.0f, 0.0f), [] { return false; }, 6.0f);
  Frames(1.0f);
  const glm::vec2 away = marker->ScreenAim();
  ASSERT_LT(away.x, 0.0f) << "the worker is left of the view";
  const glm::vec2 at = marker->CanvasPosition();
  EXPECT_NEAR(at.x, UIWaypoint::kEdgeMargin, 0.5f) << "the marker holds to the left edge";
  EXPECT_GE(at.y, UIWaypoint::kEdgeMargin);
  EXPECT_LE(at.y, screen.y - UIWaypoint::kEdgeMargin);
  const glm::vec2 d = away - at;
  const float toward = glm::degrees(std::atan2(d.x, -d.y));
  EXPECT_NEAR(marker->ArrowAngle(), toward, 3.0f) << "its arrow points at the worker";

  // Emptied by the hero, the worker takes its marker back.
  ASSERT_TRUE(WalkUntil(worker->Position(), [&] { return worker->IsCapacityEmpty(); }, 30.0f));
  Frames(0.1f);
  EXPECT_TRUE(ShownMarkers().empty());
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(WorkersAndFarms, AWorkerWithNothingToHarvestWaitsAtItsBarrackAndResumesWhenANodeRegrows) {
  Minion* worker = BuildBarrack();
  ASSERT_NE(worker, nullptr);
  WalkUntil(barrack->Position() + glm::vec3(0.0f, 0.0f, -8.0f), [] { return false; }, 2.0f);
  UseUpEveryNode();
  Frames(6.0f);
  EXPECT_EQ(worker->currentTarget.Get(), barrack) << "nothing to harvest: it heads for its barrack";
  EXPECT_LE(FlatDistance(worker->Position(), barrack->Position()), Minion::kBarrackArrival + 0.2f);
  EXPECT_TRUE(worker->Patrolling()) << "and keeps deciding while it waits";

  // The nearest node regrows: the worker takes it on.
  auto* node = dynamic_cast<Resource*>(World::THIS->resources.front());
  ASSERT_NE(node, nullptr);
  node->resourceData->rebornAt = World::LastNowInTicks;
  node->UpdateByData(true);
  ASSERT_TRUE(node->resourceData->current > 0);
  ASSERT_TRUE(FramesUntil(90.0f, [&] { return worker->CurrentInteractedUnit.Get() == node; }))
      << "the worker leaves its barrack for the regrown node\n" << logs.Text();
}

TEST_F(WorkersAndFarms, AWorkerAtANodeThatBreaksSearchesAgainAtOnce) {
  Minion* worker = BuildBarrack();
  ASSERT_NE(worker, nullptr);
  WalkUntil(barrack->Position() + glm::vec3(0.0f, 0.0f, -8.0f), [] { return false; }, 2.0f);
  ASSERT_TRUE(FramesUntil(90.0f, [&] { return AtANode(*worker); })) << logs.Text();
  auto* node = dynamic_cast<Resource*>(worker->CurrentInteractedUnit.Get());
  const int followers = static_cast<int>(node->Dispatched.Count());
  EXPECT_GE(followers, 1) << "the worker follows the node it works";
  // The last of its stock goes: the node breaks and the worker chooses again within the frame.
  node->resourceData->current = 1;
  node->OnGetHitByOtherUnit(*worker, 1.0f, 1.0f, node->Position());
  Frames(3.0f / 60.0f);
  EXPECT_NE(worker->CurrentInteractedUnit.Get(), node);
  EXPECT_NE(worker->currentTarget.Get(), node) << "it is heading elsewhere before its next one-second decision";
  EXPECT_EQ(node->Dispatched.Count(), 0u) << "and no longer follows the broken node";
}

TEST_F(WorkersAndFarms, AFinishedFarmStacksGoodsOnTheTickAndHandsThemToTheHero) {
  UseHandedProducts();

  Load(farm->TotalMax());
  ASSERT_TRUE(WalkTo(*farm));
  ASSERT_TRUE(FramesUntil(30.0f, [&] { return farm->IsComplete(); }));
  EXPECT_EQ(World::THIS->AnyFarm.Get(), farm);
  // Walk off, and let the world's tick grow the goods up to the limit of four.
  WalkUntil(farm->Position() + glm::vec3(0.0f, 0.0f, -8.0f), [] { return false; }, 2.0f);
  ASSERT_TRUE(FramesUntil(100.0f, [&] { return farm->Total() == farm->ProductionLimit(); })) << farm->Total();
  EXPECT_EQ(farm->ProductionLimit(), 4);
  EXPECT_EQ(HandedProduct::pickableFlagsCleared, 4) << "stored products are not picked by touch";
  EXPECT_TRUE(farm->FullWaypointShown());
  Frames(25.0f);
  EXPECT_EQ(farm->Total(), 4) << "a full farm stops";
  EXPECT_EQ(farm->farmData->production, 0.0f);

  const int before = hero->CurrentAmount();
  ASSERT_TRUE(WalkUntil(farm->Position(), [&] { return farm->Total() == 0; }, 20.0f))
      << "standing at the farm, the hero is handed every product";
  EXPECT_EQ(hero->CurrentAmount(), before + 4 * HandedProduct::kValue);
  EXPECT_TRUE(farm->farmData->pickables.empty());
  EXPECT_FALSE(farm->FullWaypointShown());
  // Still standing there with nothing stored: the next product is handed over as it comes.
  ASSERT_TRUE(FramesUntil(25.0f, [&] { return hero->CurrentAmount() == before + 5 * HandedProduct::kValue; }));
  EXPECT_EQ(farm->Total(), 0);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(WorkersAndFarms, TheFarmsOwnGoodsStayOnTheStackUntilTheHeroStandsThereAndThenPay) {
  farm->AutoComplete();
  for (int tick = 0; tick < 40; ++tick) farm->OnTick();
  ASSERT_EQ(farm->Total(), 2);
  for (const auto& handle : farm->Products()) {
    auto* good = dynamic_cast<Pickable*>(handle.Get());
    ASSERT_NE(good, nullptr) << "the age's goods";
    EXPECT_FALSE(good->IsPickable()) << "walking over the stack does not take it";
  }
  const int before = hero->CurrentAmount();
  ASSERT_TRUE(WalkTo(*farm)) << "the hero reaches the farm";
  ASSERT_TRUE(FramesUntil(10.0f, [&] { return farm->Total() == 0; })) << "and is handed both goods";
  EXPECT_TRUE(FramesUntil(10.0f, [&] { return hero->CurrentAmount() > before; })) << "which pay as they land";
  EXPECT_TRUE(farm->farmData->pickables.empty());
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(WorkersAndFarms, AWorldSwitchReturnsAFarmsProductsToTheirPoolOnce) {
  farm->AutoComplete();
  ASSERT_TRUE(farm->IsComplete());
  for (int tick = 0; tick < 60; ++tick) farm->OnTick();
  ASSERT_EQ(farm->Total(), 3);
  const auto products = farm->Products();
  ASSERT_EQ(PoolManager::THIS->LiveCount(Pool::Pickable), 3);
  // The world is left and entered again: the products are saved with the farm and come back.
  LevelManager::LoadCurrentWorld(true, false);
  Frames(0.5f);
  EXPECT_FALSE(logs.Contains("[error]")) << "no product is returned twice\n" << logs.Text();
  for (const auto& handle : products) EXPECT_FALSE(handle.Get() && handle.Get()->InPlay());
  Farm* reloaded = nullptr;
  for (Unit* unit : World::THIS->Units)
    if (auto* f = dynamic_cast<Farm*>(unit)) reloaded = f;
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->Total(), 3);
  // Every pickable out of the pool is one of the new world's: the farm's three products and the
  // goods on the ground its light reveals.
  const int inTheWorld = HeroHost::CountOf(UnitType::Pickable);
  EXPECT_GE(inTheWorld, 3);
  EXPECT_EQ(PoolManager::THIS->LiveCount(Pool::Pickable), inTheWorld);
}

TEST_F(WorkersAndFarms, AWorkerComesBackFromItsBarrackAtEveryLoadWithWhatItCarried) {
  Minion* worker = BuildBarrack();
  ASSERT_NE(worker, nullptr);
  worker->OnTransactionUI(3);
  LevelManager::LoadCurrentWorld(true, false);
  ASSERT_TRUE(FramesUntil(2.0f, [&] { return Worker() != nullptr; })) << logs.Text();
  Minion* again = Worker();
  Barrack* home = dynamic_cast<Barrack*>(again->FindBelongingBarrack());
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->IsComplete());
  EXPECT_EQ(home->barrackData->deploy, 1) << "no second worker";
  EXPECT_EQ(again->CurrentAmount(), 3);
  int workers = 0;
  for (Unit* unit : World::THIS->Units) workers += dynamic_cast<Minion*>(unit) ? 1 : 0;
  EXPECT_EQ(workers, 1);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(WorkersAndFarms, TheFirstAgesWorkerWorksOnInTheNextAgeDressedForIt) {
  Minion* worker = BuildBarrack();
  ASSERT_NE(worker, nullptr);
  LevelManager::LoadNextWorld(false);
  ASSERT_TRUE(FramesUntil(5.0f, [&] { return Worker() != nullptr && World::THIS->HouseLevel() == 2; })) << logs.Text();
  Minion* again = Worker();
  ASSERT_NE(again->FindBelongingBarrack(), nullptr) << "its barrack stands in the first age's room";
  ASSERT_TRUE(FramesUntil(60.0f, [&] { return AtANode(*again); }))
      << "it harvests the new age's nodes it may take\n" << logs.Text();
  // Seen from near by, it wears the second age's outfit.
  TakeStick();
  WalkUntil(again->Position(), [&] { return again->UnitModelObject.Get() != nullptr; }, 30.0f);
  engine::GameObject* model = again->UnitModelObject.Get();
  ASSERT_NE(model, nullptr);
  const auto* recipe = model->GetComponentInChildren<engine::RecipeModel>();
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(recipe->Age(), 1) << "in the second age's outfit";
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

// ---- worker stats and rules ----

// Worker stats from the shared inventory's buffs: {Damage, AttackRate, Health, VisionRange, Speed,
// Capacity}.
struct WorkerStatsCase {
  const char* name;
  std::vector<float> buffs;
  int capacity, health;
  float damage, hitRate, speed, vision;
};

TEST_F(WorkersAndFarms, WorkerStatsFollowTheSharedWorkerInventory) {
  Minion* worker = BuildBarrack();
  ASSERT_NE(worker, nullptr);
  SavedMetaInventoryData& inventory = *host->Saves().SaveData->workerMetaInventoryData;
  const std::vector<WorkerStatsCase> cases{
      {"NoItems", {0, 0, 0, 0, 0, 0}, 5, 1, 0.25f, 1.0f, 85.0f, 1.0f},
      {"CapacityBuffOfTwoAndAHalf", {0, 0, 0, 0, 0, 2.5f}, 7, 1, 0.25f, 1.0f, 85.0f, 1.0f},
      {"Everything", {0.5f, 2, 2.9f, 3, 1, 1}, 6, 3, 0.75f, 1.2f, 90.0f, 2.5f},
  };
  for (const WorkerStatsCase& c : cases) {
    inventory.FinalBuffedValues = c.buffs;
    EXPECT_EQ(worker->CumulativeCapacity(), c.capacity) << c.name;
    EXPECT_EQ(worker->FillMax(), c.capacity) << c.name;
    EXPECT_FLOAT_EQ(worker->MaxHealth(), static_cast<float>(c.health)) << c.name;
    EXPECT_FLOAT_EQ(worker->FinalDamage(), c.damage) << c.name;
    EXPECT_FLOAT_EQ(worker->FinalHitRate(), c.hitRate) << c.name;
    EXPECT_FLOAT_EQ(worker->FinalSpeed(), c.speed) << c.name;
    EXPECT_FLOAT_EQ(worker->FinalVision(), c.vision) << c.name;
    EXPECT_EQ(worker->User().GetLevel(), static_cast<int>(worker->GetToolType()) + 1) << c.name;
  }
}

TEST(WorkerToolType, IsTheHerosBestToolLessFourWithinTheToolTable) {
  GameData data;
  data.toolDatabase.datas.resize(31);
  GameData* published = SSingleton<GameData>::THIS;
  SSingleton<GameData>::THIS = &data;
  const std::vector<std::pair<int, int>> cases{{0, 0}, {3, 0}, {4, 0}, {5, 1}, {9, 5}, {24, 20}, {30, 26}, {99, 30}, {-7, 0}};
  for (const auto& [hero, worker] : cases)
    EXPECT_EQ(static_cast<int>(Minion::ToolTypeForHero(static_cast<ToolType>(hero))), worker) << "hero tool " << hero;
  SSingleton<GameData>::THIS = published;
}

TEST_F(WorkersAndFarms, AnEmptyWorkerIgnoresTheHeroAndALoadedOneUnloadsInChunksOfTwoPercent) {
  Minion* worker = BuildBarrack();
  ASSERT_NE(worker, nullptr);
  // Fifty to carry: chunks of one (2 % of 50), as the transaction sends them.
  host->Saves().SaveData->workerMetaInventoryData->FinalBuffedValues = {0, 0, 0, 0, 0, 45};
  ASSERT_EQ(worker->CumulativeCapacity(), 50);
  // Made beside the hero that filled its barrack, the empty worker leaves it standing.
  ASSERT_TRUE(worker->ShouldSkipInteraction(hero)) << "with nothing to hand over, the hero is not its business";
  Frames(1.5f);
  EXPECT_NE(worker->CurrentInteractedUnit.Get(), hero);
  ASSERT_TRUE(FramesUntil(90.0f, [&] { return AtANode(*worker); }));
  // Loaded, it takes the hero on as soon as the hero comes by.
  worker->OnTransactionUI(40 - worker->CurrentAmount());
  EXPECT_FALSE(worker->ShouldSkipInteraction(hero));
  ASSERT_TRUE(WalkUntil(worker->Position(), [&] { return worker->CurrentInteractedUnit.Get() == hero; }, 30.0f));
  std::vector<int> loads{worker->CurrentAmount()};
  ASSERT_TRUE(FramesUntil(30.0f, [&] {
    if (worker->CurrentAmount() != loads.back()) loads.push_back(worker->CurrentAmount());
    return worker->IsCapacityEmpty();
  })) << "the loaded worker unloads into the hero";
  for (std::size_t i = 1; i < loads.size(); ++i) EXPECT_EQ(loads[i - 1] - loads[i], 1) << "chunk " << i;
}

TEST_F(WorkersAndFarms, ReachingCapacityDispatchesOnce) {
  Minion* worker = BuildBarrack();
  ASSERT_NE(worker, nullptr);
  WalkUntil(barrack->Position() + glm::vec3(0.0f, 0.0f, -8.0f), [] { return false; }, 2.0f);
  ASSERT_TRUE(FramesUntil(90.0f, [&] { return AtANode(*worker); }));
  UnitSensor* sensor = worker->unitSensor.Get();
  ASSERT_NE(sensor, nullptr);
  ASSERT_EQ(sensor->units.size(), 1u) << "only its node is in reach";
  int reads = 0;
  const engine::SignalId counting = sensor->onUnitSensorRead.Connect([&] { ++reads; });
  worker->OnTransactionUI(worker->EmptyCapacity());
  sensor->onUnitSensorRead.Disconnect(counting);
  EXPECT_TRUE(worker->IsCapacityFull());
  EXPECT_EQ(worker->CurrentInteractedUnit.Get(), nullptr) << "full, it lets go of the node";
  EXPECT_EQ(reads, 1) << "its sensor chooses again once";
}

TEST_F(WorkersAndFarms, AWorkersFollowingOfItsTargetEndsWithEitherOfThem) {
  Minion* worker = BuildBarrack();
  ASSERT_NE(worker, nullptr);
  WalkUntil(barrack->Position() + glm::vec3(0.0f, 0.0f, -8.0f), [] { return false; }, 2.0f);
  Frames(1.5f);
  Unit* node = worker->currentTarget.Get();
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->GetUnitType(), UnitType::Resource);
  ASSERT_EQ(node->Dispatched.Count(), 1u);
  // The worker leaves the world: the node it followed no longer calls it.
  const engine::Handle<Unit> gone(worker);
  worker->OnRemoveFromUnits();
  EXPECT_EQ(node->Dispatched.Count(), 0u);
  node->OnDispatchInvoke();  // a break now reaches nobody
  // And a worker whose node leaves the world finds another, without a call from its old record.
  barrack->SpawnCurrentCharacter(0.0f);
  Minion* again = Worker();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(FramesUntil(3.0f, [&] { return again->currentTarget.Get() && again->currentTarget->GetUnitType() == UnitType::Resource; }));
  Unit* followed = again->currentTarget.Get();
  followed->OnRemoveFromUnits();
  EXPECT_EQ(followed->Dispatched.Count(), 0u) << "a despawned unit keeps no followers for its next life";
  Frames(2.5f);
  EXPECT_NE(again->currentTarget.Get(), followed);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

// ---- farms ----

TEST_F(WorkersAndFarms, FarmProductionAccumulatesInSinglePrecision) {
  farm->AutoComplete();
  ASSERT_TRUE(farm->IsComplete());
  SavedMetaInventoryData& inventory = *host->Saves().SaveData->farmMetaInventoryData;
  // Speed buff → the tick of the first product: 0.05 per point per tick, summed in float.
  const std::vector<std::pair<float, int>> cases{{0.0f, 20}, {1.0f, 10}, {2.0f, 7}, {3.0f, 5}, {1.6f, 10}};
  for (const auto& [buff, expected] : cases) {
    inventory.FinalBuffedValues = {0, 0, 0, 0, buff, 0};
    farm->farmData->production = 0.0f;
    const int before = farm->Total();
    int ticks = 0;
    while (farm->Total() == before && ticks < 100) {
      farm->OnTick();
      ++ticks;
    }
    EXPECT_EQ(ticks, expected) << "speed " << farm->ProductionSpeed();
    while (farm->Total() > 0) farm->OnPick();
  }
}

TEST_F(WorkersAndFarms, AFullFarmStopsAndResumesFromItsSavedProductionOnceAProductIsTaken) {
  farm->AutoComplete();
  for (int tick = 0; tick < 80; ++tick) farm->OnTick();
  ASSERT_EQ(farm->Total(), 4);
  EXPECT_TRUE(farm->FullWaypointShown());
  farm->farmData->production = 0.35f;  // what a save written between products holds
  for (int tick = 0; tick < 30; ++tick) farm->OnTick();
  EXPECT_EQ(farm->Total(), 4) << "no fifth product";
  EXPECT_FLOAT_EQ(farm->farmData->production, 0.35f) << "and production holds";
  farm->OnPick();
  EXPECT_FALSE(farm->FullWaypointShown());
  farm->OnTick();
  EXPECT_FLOAT_EQ(farm->farmData->production, 0.4f) << "it goes on from where it stood";
  for (int tick = 0; tick < 12; ++tick) farm->OnTick();
  EXPECT_EQ(farm->Total(), 4);
}

TEST_F(WorkersAndFarms, AProductTakenFromTheStackByOtherMeansLeavesTheFarmsRecordToo) {
  UseHandedProducts();
  farm->AutoComplete();
  for (int tick = 0; tick < 60; ++tick) farm->OnTick();
  ASSERT_EQ(farm->Total(), 3);
  // The middle one is taken (touched, or gone with its pool): the farm keeps the other two only.
  Unit* middle = farm->Products()[1].Get();
  ASSERT_NE(middle, nullptr);
  bool picked = false;
  hero->OnReceiveEvent_OnPick(*middle, false, picked);
  ASSERT_TRUE(picked);
  farm->OnTick();
  EXPECT_EQ(farm->Total(), 2);
  EXPECT_EQ(farm->Products().size(), 2u);
  for (const auto& product : farm->Products()) EXPECT_NE(product.Get(), nullptr);
  // And hands those two over, one each.
  const int before = hero->CurrentAmount();
  EXPECT_TRUE(farm->TryPick(*hero));
  EXPECT_TRUE(farm->TryPick(*hero));
  EXPECT_FALSE(farm->TryPick(*hero));
  EXPECT_EQ(hero->CurrentAmount(), before + 2 * HandedProduct::kValue);
  EXPECT_TRUE(farm->farmData->pickables.empty());
}

// ---- the house ----

TEST_F(WorkersAndFarms, TheHouseAtItsLastToolUnlocksNothingAndReportsNothing) {
  auto* house = dynamic_cast<House*>(World::THIS->House.Get());
  ASSERT_NE(house, nullptr);
  const ToolType last = House::MaxToolOfWorld();
  ASSERT_EQ(House::MaxToolTypeUnlocked(), last);
  AnalyticsManager* analytics = AnalyticsManager::THIS;
  ASSERT_NE(analytics, nullptr);
  const std::size_t queued = analytics->SavedData() ? analytics->SavedData()->records.size() : 0;
  EXPECT_FALSE(House::UnlockNextTool());
  EXPECT_EQ(House::MaxToolTypeUnlocked(), last);
  EXPECT_EQ(analytics->SavedData() ? analytics->SavedData()->records.size() : 0, queued);
  // One below: the next tool unlocks and is reported.
  House::UnlockTool(static_cast<ToolType>(static_cast<int>(last) - 1));
  EXPECT_TRUE(House::UnlockNextTool());
  EXPECT_EQ(House::MaxToolTypeUnlocked(), last);
  ASSERT_NE(analytics->SavedData(), nullptr);
  EXPECT_EQ(analytics->SavedData()->records.size(), queued + 1);

  // A house with no room of this age has nothing to fill: no division by zero.
  const auto rooms = house->rooms;
  house->rooms.clear();
  EXPECT_EQ(house->TotalPercent(), 0.0f);
  EXPECT_FALSE(house->IsTotalComplete());
  house->rooms = rooms;
  EXPECT_GE(house->TotalPercent(), 0.0f);
  EXPECT_EQ(house->GetDeployableRoom(), nullptr) << "the room is complete";
  EXPECT_EQ(house->GetDeployableBuilding(), farm) << "so its farm comes first";
}

}  // namespace

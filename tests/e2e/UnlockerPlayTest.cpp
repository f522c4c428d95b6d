// A room's unlocker played headless on the shipped content of the first age: it waits for the
// house's level, the hero fills it with 20 and the farm it stands for takes its place, built (and
// its slot in the room's saved list, so a reload shows the farm); and an upgrade pad beside a building
// opens the building's upgrade screen after the hero has stood on it for a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/guidance/OnboardingManager.h"
#include "game/units/Farm.h"
#include "game/units/Fragment.h"
#include "game/units/House.h"
#include "game/units/PlayerData.h"
#include "game/units/Unlocker.h"
#include "game/units/Upgrader.h"
#include "game/world/IResourceFlights.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "support/HeroHost.h"

namespace {

class UnlockerPlay : public ::testing::Test, protected HeroHost {
 protected:
  engine::ScopedLogCapture logs;

  void SetUp() override { BootCompleteAge(); }

  void TearDown() override {
    Fragment::SettleAll();
    IResourceFlights::Settle();
  }

  // The first age with its tutorial behind and its tools unlocked, so its room shows its buildings.
  void BootCompleteAge() {
    GameHost::Options options = Options();
    options.level = 1;
    std::string error;
    ASSERT_TRUE(BootIntoWorld(options, error)) << error << "\n" << logs.Text();
    ASSERT_FALSE(World::THIS->rooms.empty());
    TakeStick();
    for (auto&& state : OnboardingManager::THIS->SavedData->states) state = false;
    House::UnlockTool(House::MaxToolOfWorld());
    PlayerData* record = Hero()->PublicData();
    record->toolType = record->maxTool = House::MaxToolOfWorld();
    Hero()->EvolveImmediate(record->toolType);
    ASSERT_TRUE(Base().IsComplete());
    Base().SpawnSubBuildings(false);
    Frames(0.2f);
  }

  static Room& Base() { return *dynamic_cast<Room*>(World::THIS->rooms.front()); }

  template <class T>
  static T* BuildingOfRoom() {
    for (const auto& handle : Base().buildings)
      if (auto* b = dynamic_cast<T*>(handle.Get())) return b;
    return nullptr;
  }

  bool WalkTo(Unit& unit, float seconds = 20.0f) {
    const engine::Handle<Unit> handle(unit);
    return WalkUntil(unit.Position(), [&] { return handle.Get() && Hero()->CurrentInteractedUnit.Get() == handle.Get(); },
                     seconds);
  }
};

TEST_F(UnlockerPlay, AFilledUnlockerGivesWayToItsFarmInItsPlaceAndSlotAndTheReloadKeepsTheFarm) {
  Unlocker* unlocker = BuildingOfRoom<Unlocker>();
  ASSERT_NE(unlocker, nullptr) << "the first age's room holds an unlocker of its own class";
  auto& records = Base().roomData->buildings;
  const auto slot = std::find(records.begin(), records.end(), unlocker->SavedData()) - records.begin();
  ASSERT_LT(slot, static_cast<std::ptrdiff_t>(records.size()));
  const glm::vec3 place = unlocker->Position();
  const auto unlocked = unlocker->unlockerData->unlockedBuildingData;
  ASSERT_EQ(unlocker->TotalMax(), 20);
  ASSERT_TRUE(unlocker->CanReceive());
  const int farmsBefore = static_cast<int>(std::count_if(
      Base().buildings.begin(), Base().buildings.end(), [](const auto& h) { return dynamic_cast<Farm*>(h.Get()); }));

  // More than it takes: what goes beyond the 20 stays with the hero or goes to what comes next.
  Hero()->OnTransactionRV(30);
  const engine::Handle<Unlocker> handle(*unlocker);
  ASSERT_TRUE(WalkTo(*unlocker)) << "the hero reaches the unlocker";
  ASSERT_TRUE(FramesUntil(20.0f, [&] { return !handle.Get() || !handle->InPlay(); })) << "it is filled";

  EXPECT_EQ(records[static_cast<std::size_t>(slot)], unlocked) << "the farm's record took the unlocker's slot";
  Farm* farm = nullptr;
  for (const auto& h : Base().buildings)
    if (auto* f = dynamic_cast<Farm*>(h.Get()); f && f->SavedData() == unlocked) farm = f;
  ASSERT_NE(farm, nullptr) << "the farm stands in the room";
  EXPECT_LT(FlatDistance(farm->Position(), place), 0.01f) << "where the unlocker stood";
  EXPECT_TRUE(farm->IsComplete()) << "the shipped unlocker's farm comes built: the 20 were its price";
  EXPECT_FALSE(std::any_of(World::THIS->Units.begin(), World::THIS->Units.end(),
                           [](const Unit* u) { return u->GetUnitType() == UnitType::Unlocker; }))
      << "the unlocker left play";

  host->Saves().SaveAll();
  host->Saves().FinishWrites();
  host.reset();
  BootCompleteAge();
  int farms = 0;
  for (const auto& h : Base().buildings) {
    EXPECT_EQ(dynamic_cast<Unlocker*>(h.Get()), nullptr) << "no unlocker comes back";
    if (dynamic_cast<Farm*>(h.Get())) ++farms;
  }
  EXPECT_EQ(farms, farmsBefore + 1) << "the unlocked farm is saved in the room";
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(UnlockerPlay, GoodsMadeWhileTheUnlockedFarmGrowsInStandInItsStackAtTheirProperSize) {
  Unlocker* unlocker = BuildingOfRoom<Unlocker>();
  ASSERT_NE(unlocker, nullptr);
  const auto unlocked = unlocker->unlockerData->unlockedBuildingData;
  // Filled while the hero stands off (at the farm it would take the goods as they come).
  WalkUntil(unlocker->Position() + glm::vec3(9.0f, 0.0f, 0.0f), [] { return false; }, 2.0f);
  unlocker->AutoComplete();
  Farm* farm = nullptr;
  ASSERT_TRUE(FramesUntil(20.0f, [&] {
    for (const auto& h : Base().buildings)
      if (auto* f = dynamic_cast<Farm*>(h.Get()); f && f->SavedData() == unlocked) farm = f;
    return farm != nullptr;
  })) << "the unlocker gives way to its farm";
  // Goods made at the farm's first frame (drawn at no size yet) and part way through its growth.
  ASSERT_EQ(farm->GetTransform().LocalScale().x, 0.0f) << "the farm grows in from nothing";
  for (int tick = 0; tick < 20; ++tick) farm->OnTick();
  ASSERT_EQ(farm->Total(), 1);
  Frames(kFrame);
  const glm::vec3 first = farm->Products().front()->GetTransform().LocalPosition();
  EXPECT_TRUE(std::isfinite(first.x) && std::isfinite(first.y) && std::isfinite(first.z))
      << "the first product has a place in the stack, though the farm has no size yet";
  Frames(kFrame);
  const float growing = farm->GetTransform().LocalScale().x;
  ASSERT_GT(growing, 0.05f);
  ASSERT_LT(growing, 0.95f) << "still growing in";
  for (int tick = 0; tick < 40; ++tick) farm->OnTick();
  ASSERT_EQ(farm->Total(), 3);

  // Grown, each product stands at its place in the stack, as large as the farm's other goods.
  Frames(1.0f);
  const glm::vec3 base = farm->pickableParent->GetTransform().Position();
  int level = 0;
  const auto products = farm->Products();
  for (auto it = products.rbegin(); it != products.rend(); ++it, ++level) {
    Unit* product = it->Get();
    ASSERT_NE(product, nullptr);
    const glm::vec3 scale = product->GetTransform().LossyScale();
    EXPECT_NEAR(scale.x, 1.0f, 1e-3f) << "product " << level << " from the top";
    EXPECT_NEAR(scale.y, 1.0f, 1e-3f) << "product " << level << " from the top";
    const glm::vec3 at = product->Position();
    EXPECT_LT(FlatDistance(at, base), 0.01f) << "product " << level << " stands on the stack";
    EXPECT_NEAR(at.y - base.y, static_cast<float>(level) * Farm::kStackStep, 0.01f) << "product " << level;
  }
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(UnlockerPlay, AnUnlockerOfALaterAgeTakesNothing) {
  Unlocker* unlocker = BuildingOfRoom<Unlocker>();
  ASSERT_NE(unlocker, nullptr);
  unlocker->unlockerData->usableAt = 2;
  EXPECT_FALSE(unlocker->CanReceive());
  Hero()->OnTransactionRV(30);
  ASSERT_TRUE(WalkTo(*unlocker));
  Frames(3.0f);
  EXPECT_EQ(unlocker->TotalCurrent(), 0);
  EXPECT_TRUE(unlocker->InPlay());
}

// A building whose upgrade screen the test counts.
class CountedUpgrades : public Building {
 public:
  int opened = 0;
  std::string UpgradeString() const override { return "UPGRADE\nTEST"; }
  void OpenUpgradeScreen() override { ++opened; }
};

TEST_F(UnlockerPlay, AnUpgradePadOpensItsScreenOnceAfterASecondOnItAndEmptiesWhenLeftBefore) {
  engine::GameObject& servedObject = host->GetScene().CreateObject("Served");
  CountedUpgrades& served = servedObject.AddComponent<CountedUpgrades>();
  engine::GameObject* object = PoolManager::Spawn(Pool::Upgrader, World::THIS->unitParent.Get());
  ASSERT_NE(object, nullptr);
  auto* pad = object->GetComponent<Upgrader>();
  ASSERT_NE(pad, nullptr) << "the pad is its own unit";
  // Open ground near the hero, where nothing else is touched.
  glm::vec3 beside = Hero()->Position();
  for (float step = 3.0f; step < 12.0f; step += 1.0f) {
    const glm::vec3 at = Hero()->Position() + glm::vec3(step, 0.0f, step * 0.5f);
    if (std::none_of(World::THIS->Units.begin(), World::THIS->Units.end(),
                     [&](const Unit* u) { return FlatDistance(u->Position(), at) < 4.5f; })) {
      beside = at;
      break;
    }
  }
  pad->GetTransform().SetPosition(beside);
  pad->Set(served);
  World::THIS->Units.push_back(pad);
  Frames(0.5f);
  ASSERT_NE(pad->Model(), nullptr) << "the pad shows its ring";

  ASSERT_TRUE(WalkTo(*pad));
  Frames(0.9f - 2 * kFrame);
  EXPECT_TRUE(pad->Timing());
  EXPECT_EQ(served.opened, 0);
  WalkUntil(beside + glm::vec3(-4.0f, 0.0f, 0.0f), [&] { return Hero()->CurrentInteractedUnit.Get() != pad; }, 3.0f);
  EXPECT_FALSE(pad->Timing()) << "left before the second, the ring empties";
  Frames(1.5f);
  EXPECT_EQ(served.opened, 0) << "and opens nothing";

  ASSERT_TRUE(WalkTo(*pad));
  Frames(3.0f);
  EXPECT_EQ(served.opened, 1) << "a full second opens the screen, once for the whole stay";
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

}  // namespace

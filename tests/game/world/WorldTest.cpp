/*
 * Binds small hand-made sets of unit records to a World and checks what stands afterwards: its
 * units, discovery points, registries and the saved record. The tests share the fixture's world
 * and hero, and a second Bind plays the part of a world switch, so many checks compare the state
 * on both sides of it. Time moves by calling Frames, with steps of 0.02 s, or by calling TickUnits
 * directly. Collaborators reached through static THIS pointers are set for a test and set back to
 * null before the object behind them goes away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/guidance/OnboardingManager.h"
#include "game/units/HouseData.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/IWorldLinks.h"
#include "game/world/OutpostData.h"
#include "game/world/RoomData.h"
#include "support/WorldFixture.h"

namespace {

using WorldTest = WorldFixture;

// Two of the five records are undiscovered, so they become discovery points and 5 − 2 = 3 units
// spawn. The record still holds all five, because hidden ones must survive a save.
TEST_F(WorldTest, BindingSpawnsDiscoveredRecordsAndPointsForTheOthersKeepingEveryRecord) {
  auto hidden = ResourceAt(9.0f, 9.0f);
  hidden->discovered = false;
  auto hiddenRoom = std::make_shared<RoomData>(glm::vec3(1.0f, 0.0f, 1.0f), RoomType::Room1);
  hiddenRoom->discovered = false;
  auto record = Bind({ResourceAt(0, 0), hidden, ResourceAt(2, 0), hiddenRoom, ResourceAt(4, 0)});
  EXPECT_EQ(world->Units.size(), 3u);
  EXPECT_EQ(world->DiscoveryPoints.size(), 2u);
  EXPECT_EQ(record->unitDatas.size(), 5u);
  // The three discovered resources count; the hidden resource and the hidden room do not.
  EXPECT_EQ(world->GetResourceCount(), 3);
  // Units are bound to the very records of the world record.
  EXPECT_EQ(world->Units[0]->SavedData(), record->unitDatas[0]);
  // Compares addresses, so a unit parented to another transform at the same place would fail.
  EXPECT_EQ(world->Units[0]->Owner().GetTransform().Parent(), &world->unitParent->GetTransform());
}

// The used-up node at 0.5 and the rewarded one at 0.6 are both nearer to the origin than the two
// candidates at 2.0, so returning either would show that the filter was lost.
TEST_F(WorldTest, ClosestQueriesBreakTiesBySpawnOrderAndSkipUsedUpAndRewardedNodes) {
  auto usedUp = ResourceAt(0.5f, 0.0f, 0);
  auto rewarded = ResourceAt(0.6f, 0.0f);
  rewarded->resourceType = ResourceType::ResourceRV1;
  auto first = ResourceAt(0.0f, 2.0f);
  auto second = ResourceAt(2.0f, 0.0f);  // same distance from the origin as `first`
  Bind({usedUp, rewarded, first, second});
  EXPECT_EQ(world->GetClosestResource({0.0f, 0.0f})->SavedData(), first);
  // The first-resource query does not apply that filter: it returns the used-up node because it
  // was spawned first.
  EXPECT_EQ(world->GetFirstResource()->SavedData(), usedUp);
  EXPECT_EQ(world->GetFirstResource(ResourceType::ResourceRV1)->SavedData(), rewarded);

  // Index 2 is `first`, since units keep the order of the records. With domination 5 against the
  // hero's 1 it drops out, and the tie at distance 2 now falls to `second`.
  AsTest(world->Units[2]).domination = 5;  // `first` is now above the hero
  hero->domination = 1;
  EXPECT_EQ(world->GetClosestDominatedResource(*hero, {0.0f, 0.0f})->SavedData(), second);
  EXPECT_EQ(world->GetClosestResource({2.0f, 0.1f})->SavedData(), second);
}

// The finished outpost stays at its default position and the open one is 10 away. Both count and
// have an index, but the availability query must pass over the finished one.
TEST_F(WorldTest, OutpostQueriesSeeOnlyDiscoveredIncompleteOutposts) {
  auto done = std::make_shared<OutpostData>(OutpostType::Outpost1);
  done->discovered = true;
  done->current = done->Max();
  auto open = std::make_shared<OutpostData>(OutpostType::Outpost1);
  open->discovered = true;
  open->position = {10.0f, 0.0f, 0.0f};
  Bind({done, open});
  EXPECT_EQ(world->OutpostCount(), 2);
  EXPECT_EQ(world->GetClosestAvailableOutpost({0.0f, 0.0f})->SavedData(), open);
  EXPECT_EQ(world->IndexOfOutpost(*world->Units[1]), 1);
  // Indices start at zero, so 2 is one past the end and answers null.
  EXPECT_EQ(world->GetOutpost(2), nullptr);
  EXPECT_FALSE(world->IsWorldAndOutpostComplete());
}

TEST_F(WorldTest, APositionIsTakenWithinTheSquareRootOfPointThreeOfAUnit) {
  Bind({ResourceAt(0.0f, 0.0f)});
  EXPECT_FALSE(world->IsPositionAvailable({0.5f, 0.0f}));  // 0.25 < 0.3
  EXPECT_TRUE(world->IsPositionAvailable({0.6f, 0.0f}));   // 0.36
  // The offset is squared, so a negative one of 0.6 also gives 0.36 and is free.
  EXPECT_TRUE(world->IsPositionAvailable({0.0f, -0.6f}));
}

TEST_F(WorldTest, RoomLookupsAnswerNoneWithoutARoom) {
  // The second argument is the world's level. A Room2 record does not match level 5, so the room
  // exists but is not the last room.
  Bind({std::make_shared<RoomData>(glm::vec3(0.0f), RoomType::Room2)}, 5);
  EXPECT_EQ(world->LastRoom(), nullptr);  // no room of this world's level
  EXPECT_FALSE(world->LastRoomPositionXY().has_value());  // no house yet
  // A house without rooms must answer none as well, not read the end of an empty list.
  world->SetHouseData(std::make_shared<HouseData>());
  EXPECT_FALSE(world->LastRoomPositionXY().has_value());
  Bind({std::make_shared<RoomData>(glm::vec3(0.0f), RoomType::Room1), std::make_shared<RoomData>(glm::vec3(0.0f), RoomType::Room2)}, 2);
  ASSERT_NE(world->LastRoom(), nullptr);
  EXPECT_EQ(world->LastRoom()->DataAs<RoomData>()->roomType, RoomType::Room2);
  auto houseRoom = std::make_shared<RoomData>(glm::vec3(4.0f, 1.0f, 5.0f), RoomType::Room1);
  world->House->DataAs<HouseData>()->roomDatas.push_back(houseRoom);
  // The pair is x and z of the room's position; the height of 1 is dropped.
  EXPECT_EQ(world->LastRoomPositionXY(), glm::vec2(4.0f, 5.0f));
}

TEST_F(WorldTest, ASecondBindWhileTheTickWaitsStopsTheOldLoopAndRunsThePostSpawnOnceForTheNewUnits) {
  Bind({ResourceAt(0, 0)});
  TestUnit& old = AsTest(world->Units[0]);
  // The handle follows one binding of the unit, not its memory. It turns false when the unit
  // returns to its pool, even if the same object is handed out again, which a raw pointer could
  // not show.
  const engine::Handle<Unit> oldHandle(&old);
  Bind({ResourceAt(1, 0), ResourceAt(2, 0)});
  Frames(1);
  // The old unit went back to its pool before its post-spawn came; the clone may serve the new
  // world, but the old binding never saw a call.
  EXPECT_FALSE(oldHandle);
  for (Unit* unit : world->Units) EXPECT_EQ(AsTest(unit).postSpawn, 1);
  // Together with the frame above this is 1.22 s, enough for one tick. A surviving loop from the
  // first Bind would bring the count to 2.
  Frames(60);
  for (Unit* unit : world->Units) {
    EXPECT_EQ(AsTest(unit).postSpawn, 1);
    EXPECT_EQ(AsTest(unit).ticks, 1);  // one loop only: one tick per second
  }
}

// Removing a unit shifts the later ones down. A plain index walk would skip units[2] after
// units[1] leaves, and units[3] after units[0] is taken out, so both are checked for exactly one
// tick.
TEST_F(WorldTest, AUnitLeavingDuringTheTickDoesNotMakeItsNeighbourMissIt) {
  Bind({ResourceAt(0, 0), ResourceAt(1, 0), ResourceAt(2, 0), ResourceAt(3, 0)});
  std::vector<TestUnit*> units;
  for (Unit* u : world->Units) units.push_back(&AsTest(u));
  units[1]->onTick = [](TestUnit& self) { self.OnRemoveFromUnits(); };  // leaves by itself
  units[2]->onTick = [&](TestUnit&) { units[0]->OnRemoveFromUnits(); };  // takes an earlier one
  world->TickUnits();
  EXPECT_EQ(units[2]->ticks, 1);
  EXPECT_EQ(units[3]->ticks, 1);
  EXPECT_EQ(world->Units.size(), 2u);
  // A unit spawned during the pass is ticked in it.
  units[3]->onTick = [&](TestUnit& self) {
    self.onTick = nullptr;
    world->SpawnUnit(ResourceAt(8, 8));
  };
  world->TickUnits();
  // The new unit is appended behind the one being ticked, so the same pass still reaches it.
  EXPECT_EQ(AsTest(world->Units.back()).ticks, 1);
}

// The cases exclude each other: the first that applies sets the step for this tick. The node with
// 3 left must keep its time, since the step is for used-up nodes.
TEST_F(WorldTest, RespawnAccelerationTakesTheFirstMatchingCaseOnly) {
  auto usedUp = ResourceAt(0, 0, 0);
  auto standing = ResourceAt(1, 0, 3);
  Bind({usedUp, standing});
  for (Unit* unit : world->Units) world->RegisterAsLowestResource(*unit);
  const std::int64_t second = engine::Clock::kTicksPerSecond;
  usedUp->rebornAt = 100 * second;
  standing->rebornAt = 100 * second;

  // Tutorial finished, hero in the world's range, special form: every used-up node 5 s per tick.
  hero->special = true;
  world->TickUnits();
  world->TickUnits();
  // Two ticks of 5 s each: 100 − 10 = 90.
  EXPECT_EQ(usedUp->rebornAt, 90 * second);
  EXPECT_EQ(standing->rebornAt, 100 * second);

  // Onboarding still at its first resources: 5 s while HarvestMore is pending, else 1.4 s, and
  // the special form is not looked at.
  OnboardingData steps;
  OnboardingManager& onboarding = scene.CreateObject("Onboarding").AddComponent<OnboardingManager>();
  onboarding.SavedData = &steps;
  OnboardingManager::THIS = &onboarding;
  world->TickUnits();
  EXPECT_EQ(usedUp->rebornAt, 85 * second);
  steps.states[static_cast<int>(Onboarding::HarvestMore)] = false;
  world->TickUnits();
  // 85 − 1.4 = 83.6 s. The hero is still in its special form, so if the cases added up another 5 s
  // would be gone.
  EXPECT_EQ(usedUp->rebornAt, 85 * second - engine::Clock::SecondsToTicks(1.4));
  // `steps` and the manager end with this test, so the static pointer must not outlive them.
  OnboardingManager::THIS = nullptr;
}

TEST_F(WorldTest, AfterAWorldSwitchTheRegistriesHoldOnlyTheNewWorldOnce) {
  Bind({ResourceAt(0, 0), std::make_shared<RoomData>(glm::vec3(0.0f), RoomType::Room1)});
  // These two references are set by hand to units of the first world, so the checks below show
  // that the switch itself empties them.
  world->AnyWorker = world->Units[0];
  world->OutPortal = world->Units[1];
  Bind({ResourceAt(5, 5)});
  EXPECT_EQ(world->GetResourceCount(), 1);
  EXPECT_EQ(world->resources[0], world->Units[0]);
  EXPECT_TRUE(world->rooms.empty());
  EXPECT_FALSE(world->AnyWorker);
  EXPECT_FALSE(world->OutPortal);
}

// With the clock at 150, a wait from 100 to 200 is half over. One from 100 to 100 has no length
// and answers 1.0 instead of dividing by zero.
TEST_F(WorldTest, DeviceClockPercentagesGuardAnEmptyWait) {
  World::LastNowInTicks = 150;
  EXPECT_DOUBLE_EQ(World::ReminingPercent(200, 100), 0.5);
  EXPECT_DOUBLE_EQ(World::ReminingPercent(100, 100), 1.0);
  // The end moment itself counts as passed.
  EXPECT_TRUE(World::IsTimePassed(150));
  EXPECT_FALSE(World::IsTimePassed(151));
  const auto [elapsed, total] = World::SpawnTimePercent(200, 100);
  EXPECT_EQ(elapsed, 50);
  EXPECT_EQ(total, 100);
}

TEST_F(WorldTest, SpawnedPickablesAndDragonsAreSavedAndTheDragonLeavesWithWipeTemp) {
  auto record = Bind({});
  Unit* pickable = world->SpawnPickable({3.0f, 0.0f, 3.0f}, PickableType::Pickable1, 1.0f);
  ASSERT_NE(pickable, nullptr);
  // The pickable may land anywhere within the given radius of 1, so the distance is checked rather
  // than the exact place.
  EXPECT_LE(glm::length(pickable->PositionXZ() - glm::vec2(3.0f, 3.0f)), 1.0f);
  EXPECT_EQ(world->NextPickable(), pickable);
  Unit* dragon = world->SpawnDragon();
  ASSERT_NE(dragon, nullptr);
  world->AssignDragon(*dragon);
  EXPECT_EQ(record->unitDatas.size(), 2u);
  world->WipeTemp();
  EXPECT_FALSE(world->CurrentDragon);
  // The dragon's record goes along with its unit; otherwise a reload would bring it back. The
  // pickable stays in both lists.
  EXPECT_EQ(record->unitDatas.size(), 1u);
  EXPECT_EQ(world->Units.size(), 1u);
}

}  // namespace

namespace {

// A zoner reduced to a unit and a fixed radius. It stores the flag of each completion, so a test
// can tell both how often an effect completed and with which value.
class TestZoner : public IZoner {
 public:
  explicit TestZoner(Unit& unit, float radius) : unit_(unit), radius_(radius) {}
  Unit& ZonerUnit() override { return unit_; }
  float VisionRadius() const override { return radius_; }
  void OnZoneEffectComplete(bool updateRadius) override { completions.push_back(updateRadius); }
  std::vector<bool> completions;

 private:
  Unit& unit_;
  float radius_;
};

TEST_F(WorldTest, ZoneEffectsDoNotStrandASecondZoneAndAKilledEffectGivesTheFlagBack) {
  auto outpostRecord = std::make_shared<OutpostData>(OutpostType::Outpost1);
  outpostRecord->discovered = true;
  Bind({std::make_shared<RoomData>(glm::vec3(0.0f), RoomType::Room1), outpostRecord});
  TestZoner room(*world->Units[0], 4.0f);
  TestZoner outpost(*world->Units[1], 3.0f);
  float last = 0.0f;
  // True means the effect plays. The callback receives the growing radius, and its last value must
  // be the zoner's own 4.0.
  EXPECT_TRUE(world->EmitZoneEffect(room, [&](float v, glm::vec4) { last = v; }));
  EXPECT_FALSE(world->canDoZoneEffect);
  // The outpost's deposit lands while the room's effect plays: it takes its radius at once.
  EXPECT_FALSE(world->EmitZoneEffect(outpost, nullptr));
  EXPECT_EQ(outpost.completions, std::vector<bool>{true});
  // 60 frames are 1.2 s, just longer than the effect.
  Frames(60);
  EXPECT_FLOAT_EQ(last, 4.0f);
  EXPECT_EQ(room.completions, std::vector<bool>{true});
  EXPECT_TRUE(world->canDoZoneEffect);

  // A world switch kills a running effect; the next zone may play its own.
  EXPECT_TRUE(world->EmitZoneEffect(room, nullptr));
  Bind({});
  EXPECT_TRUE(world->canDoZoneEffect);
  Frames(60);
  // The single entry comes from the first effect, which ran to its end.
  EXPECT_EQ(room.completions.size(), 1u);  // the killed effect completes nothing
}

}  // namespace

namespace {

// Counts the calls the world makes to the outside instead of acting on them. `hasNext` decides
// whether a level follows, and the best tool is fixed to Tool5.
struct RecordingLinks : IWorldLinks {
  bool hasNext = false;
  int loads = 0, cleared = 0, noMore = 0;
  std::vector<int> offers;
  bool HasNextLevel() const override { return hasNext; }
  void LoadNextWorld(bool) override { ++loads; }
  void ClearMissionProgress() override { ++cleared; }
  void OnNoMoreLevels() override { ++noMore; }
  void OfferRetrieve(int lostAmount) override { offers.push_back(lostAmount); }
  ToolType MaxToolOfWorld() const override { return ToolType::Tool5; }
};

struct WorldEventsTest : WorldFixture {
  RecordingLinks links;
  void SetUp() override {
    WorldFixture::SetUp();
    // Set after the base setup and cleared before the base teardown, because `links` is a member
    // and dies with the test.
    IWorldLinks::THIS = &links;
  }
  void TearDown() override {
    IWorldLinks::THIS = nullptr;
    WorldFixture::TearDown();
  }
};

TEST_F(WorldEventsTest, LevelCompletionOnTheLastLevelClearsMissionsAndTheDragonButLoadsNothing) {
  Bind({});
  world->AssignDragon(*world->SpawnDragon());
  World::LevelComplete(false);
  EXPECT_EQ(links.cleared, 1);
  EXPECT_EQ(links.noMore, 1);
  EXPECT_EQ(links.loads, 0);
  EXPECT_FALSE(world->CurrentDragon);
  // The dragon was the only unit of this world, so removing it leaves the list empty.
  EXPECT_TRUE(world->Units.empty());

  links.hasNext = true;
  World::LevelComplete(false);
  EXPECT_EQ(links.loads, 1);
  EXPECT_EQ(world->GetPlayerData()->toolType, ToolType::Tool5);  // the hero leaves with the world's best tool
}

// Half of the capacity is 50: a load of 40 is lost without an offer, while 60 is offered back in
// full. The load drops to zero in both cases.
TEST_F(WorldEventsTest, ARespawnOffersTheLostLoadOnlyAboveHalfTheCapacity) {
  Bind({});
  hero->max = 100;
  for (int carried : {40, 60}) {
    SCOPED_TRACE(carried);
    links.offers.clear();
    world->GetPlayerData()->current = carried;
    World::RespawnPlayer(0.5f);
    // 30 frames are 0.6 s, past the 0.5 given to the respawn.
    Frames(30);
    EXPECT_EQ(world->GetPlayerData()->current, 0);
    EXPECT_EQ(links.offers, carried > 50 ? std::vector<int>{carried} : std::vector<int>{});
  }
}

// The room stands at x = 10, so the node at 8 is 2 away and the one at 0 is 10 away. The nearer
// one comes second in the record, which shows that distance decides and not order.
TEST_F(WorldEventsTest, TheUndiscoveredResourceNearestTheLastRoomIsForeshadowedAndRevealedOnDiscovery) {
  world->SetHouseData(std::make_shared<HouseData>());
  world->House->DataAs<HouseData>()->roomDatas.push_back(
      std::make_shared<RoomData>(glm::vec3(10.0f, 0.0f, 0.0f), RoomType::Room1));
  auto far = ResourceAt(0.0f, 0.0f);
  auto near = ResourceAt(8.0f, 0.0f);
  far->discovered = near->discovered = false;
  auto record = Bind({far, near});
  ASSERT_EQ(world->DiscoveryPoints.size(), 2u);
  DiscoveryPoint* nearPoint = world->DiscoveryPoints[1];
  EXPECT_FALSE(world->DiscoveryPoints[0]->HasForeshadow());
  EXPECT_TRUE(nearPoint->HasForeshadow());

  nearPoint->Discover();
  EXPECT_TRUE(near->discovered);
  ASSERT_EQ(world->Units.size(), 1u);
  EXPECT_EQ(world->Units[0]->SavedData(), near);
  ASSERT_EQ(world->DiscoveryPoints.size(), 1u);
  EXPECT_TRUE(world->DiscoveryPoints[0]->HasForeshadow());  // the next one is shown
  // Discovery reuses the hidden record for the new unit, so the saved list neither grows nor
  // shrinks.
  EXPECT_EQ(record->unitDatas.size(), 2u);
}

}  // namespace

/*
 * Runs rooms, outposts, zones, zone checkers and discovery points against a bound world with real
 * trigger physics. Deposits drive most tests: an amount goes into a structure, which updates its
 * record, may complete, and lets its light grow once the zone effect has ended; the grown zone
 * then reveals hidden records through their discovery points. The outside effects are counted in
 * the fixture's `links`. Colliders and zone parts are attached by hand where a test needs them,
 * and frames must pass before physics reports an overlap.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StructureFixture.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/units/UnlockerData.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/Proxy.h"
#include "game/world/ZoneChecker.h"

namespace {

// Adds trigger discs and direct deposits to the structure fixture; the derived fixtures below
// build on both.
struct ZoneTest : StructureFixture {
  /// A trigger disc of `radius` at (x, z) on its own object.
  engine::CircleCollider& Disc(const std::string& name, float x, float z, float radius) {
    engine::GameObject& object = scene.CreateObject(name);
    object.GetTransform().SetPosition({x, 0.0f, z});
    auto& disc = object.AddComponent<engine::CircleCollider>(radius);
    disc.SetTrigger(true);
    return disc;
  }
  // Hands the amount straight to the unit, without the carrying loop, so a test controls the exact
  // size of each deposit.
  void Give(Unit& unit, int amount) { unit.OnTransaction(hero, amount, true, false); }
};

// ---- rooms ----

TEST_F(ZoneTest, ARoomDepositReachingTheRequirementUnlocksTheNextToolAndDropsTheExcess) {
  // 5 + 7 = 12 passes the requirement of 10. The 2 left over are not carried into the next tool,
  // so the stored amount restarts at 0.
  auto record = RoomRecord(RoomType::Room1);
  Bind({record});
  Room* room = Spawned<Room>(record);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->TotalMax(), 10);  // tool 1 needs 10
  Give(*room, 5);
  EXPECT_EQ(record->current, 5);
  EXPECT_FLOAT_EQ(room->Percent(), 5.0f / 60.0f);  // the age asks 10 + 20 + 30
  Give(*room, 7);
  EXPECT_EQ(links.unlocks, 1);
  EXPECT_EQ(House().maxToolTypeUnlocked, ToolType::Tool2);
  EXPECT_EQ(record->current, 0);
  EXPECT_EQ(room->TotalMax(), 20);
  // A finished tool keeps counting in full: 10 of 60, with nothing yet paid towards the 20 of the
  // next.
  EXPECT_FLOAT_EQ(room->Percent(), 10.0f / 60.0f);
}

// Completion has side effects, the spawned buildings and the built event, so it must happen once
// however many deposits follow.
TEST_F(ZoneTest, ARoomCompletesOnceAndLaterDepositsNeverSpawnItsBuildingsAgain) {
  auto record = RoomRecord(RoomType::Room1);
  record->buildings = {BuildingAt({1.0f, 0.0f, 0.0f}), BuildingAt({-1.0f, 0.0f, 0.0f})};
  Bind({record});
  Room* room = Spawned<Room>(record);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(CountUnits(UnitType::Farm), 0);

  Give(*room, 10);  // tool 2 unlocked: the last tool of the first age
  EXPECT_TRUE(room->IsComplete());
  EXPECT_EQ(links.roomsBuilt, 1);
  EXPECT_EQ(CountUnits(UnitType::Farm), 2);
  EXPECT_EQ(room->buildings.size(), 2u);

  // 20 meets the whole next requirement, so this deposit reaches a limit again on a room that is
  // already complete.
  Give(*room, 20);
  Give(*room, 3);
  EXPECT_EQ(links.roomsBuilt, 1);
  EXPECT_EQ(CountUnits(UnitType::Farm), 2);
  EXPECT_EQ(room->GetDeployableBuilding(), room->buildings[0].Get());

  // Bound again complete (a reload), the room stands with its buildings at once, and a deposit
  // adds none.
  Bind({record});
  // The unit has to be looked up again, because the earlier pointer belongs to the previous
  // binding of the record.
  room = Spawned<Room>(record);
  EXPECT_EQ(CountUnits(UnitType::Farm), 2);
  Give(*room, 5);
  EXPECT_EQ(CountUnits(UnitType::Farm), 2);
  EXPECT_EQ(links.roomsBuilt, 1);
}

// Follows the whole path, from the hero's load through the transaction loop to completion, instead
// of calling the deposit directly.
TEST_F(ZoneTest, TheHeroDepositingItsLoadCompletesTheRoomOfTheFirstAge) {
  auto record = RoomRecord(RoomType::Room1);
  record->buildings = {BuildingAt({1.0f, 0.0f, 0.0f})};
  Bind({record});
  Room* room = Spawned<Room>(record);
  hero->load = hero->max = 30;
  World::StartTransaction(*hero, *room);
  ASSERT_TRUE(FramesUntil(600, [&] { return room->IsComplete(); }));
  EXPECT_EQ(House().maxToolTypeUnlocked, ToolType::Tool2);
  EXPECT_EQ(links.roomsBuilt, 1);
  EXPECT_EQ(CountUnits(UnitType::Farm), 1);
  // The wait ends as soon as the room is complete, so 30 − 10 = 20 must still be with the hero. A
  // lower load would mean that more was sent than the room had space for.
  EXPECT_EQ(hero->load, 20) << "the loop sent exactly the requirement";
}

// In a world of level 3 a Room1 belongs to an earlier age. Its own fill counts as complete, and
// what still grows is the share paid into its buildings, kept in `subCurrent`.
TEST_F(ZoneTest, ALegacyRoomIsFullAndItsLightFollowsItsBuildings) {
  auto record = RoomRecord(RoomType::Room1);
  record->subCurrent = 10;
  Bind({record}, 3);
  Room* room = Spawned<Room>(record);
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->IsLegacyBuilding());
  EXPECT_FLOAT_EQ(room->Percent(), 1.0f);
  EXPECT_FLOAT_EQ(room->TotalPercentFromChild(), 0.25f);  // 10 of 40
  EXPECT_FLOAT_EQ(room->VisionRadius(), 4.0f);            // 3 + (7 − 3) × 0.25
  room->OnSubTransaction(5);
  EXPECT_EQ(record->subCurrent, 20);

  // An age that authors no legacy entry for the room, or no tool requirement at all, never divides
  // by zero.
  data.levels[2].legacyRoomDatas.clear();
  EXPECT_FLOAT_EQ(room->TotalPercentFromChild(), 0.0f);
  auto current = RoomRecord(RoomType::Room1);
  // An empty tool range leaves nothing to ask for, so the current room counts as full with 1,
  // where the legacy share above falls to 0.
  worldLinks.max = worldLinks.min;
  Bind({current});
  EXPECT_FLOAT_EQ(Spawned<Room>(current)->Percent(), 1.0f);
}

TEST_F(ZoneTest, AnUnlockerIsReplacedInPlaceByTheBuildingItUnlocks) {
  // With Tool2 already unlocked the room is complete when bound, so its buildings spawn at once
  // and there is an unlocker to exchange.
  House().maxToolTypeUnlocked = ToolType::Tool2;
  auto unlocked = BuildingAt({2.0f, 0.0f, 0.0f});
  auto unlocker = std::make_shared<UnlockerData>(unlocked);
  unlocker->type = UnitType::Farm;  // spawned from the plain building pool here
  auto other = BuildingAt({0.0f, 0.0f, 2.0f});
  auto record = RoomRecord(RoomType::Room1);
  record->buildings = {unlocker, other};
  Bind({record});
  Room* room = Spawned<Room>(record);
  ASSERT_EQ(room->buildings.size(), 2u);
  room->ExchangeUnlocker(*room->buildings[0].Get(), *unlocker);
  // The record keeps its order: slot 0 changes from the unlocker to the unlocked building, and
  // `other` stays in slot 1.
  EXPECT_EQ(record->buildings[0], unlocked);
  EXPECT_EQ(record->buildings[1], other);
  ASSERT_EQ(room->buildings.size(), 2u);
  // The list of spawned units is ordered differently: the unlocker's unit is taken out and the new
  // one stands at the end.
  EXPECT_EQ(room->buildings[1]->SavedData(), unlocked);
}

TEST_F(ZoneTest, AForcedDiscoveryStepsPhysicsByHandAndAlwaysGivesItBack) {
  auto record = RoomRecord(RoomType::Room1);
  record->discovered = false;
  // The world is bound empty and the record spawned by hand, since binding an undiscovered record
  // makes a discovery point instead of a room.
  Bind({});
  Room* room = dynamic_cast<Room*>(world->SpawnUnit(record));
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(room->Owner().ActiveSelf());
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene);

  room->ForceDiscover(0.0f);
  EXPECT_TRUE(record->discovered);
  EXPECT_TRUE(room->Owner().ActiveSelf());
  // Automatic stepping is off while the room grows. If it were not restored, triggers throughout
  // the scene would stop reporting.
  EXPECT_FALSE(physics.AutoSimulation());
  Frames(60);
  EXPECT_TRUE(physics.AutoSimulation());
  EXPECT_NEAR(room->GetTransform().LocalScale().x, 1.0f, 1e-4f);

  // The growth cut short (the room leaves with its world) still hands physics back.
  auto next = RoomRecord(RoomType::Room1);
  next->discovered = false;
  Room* second = dynamic_cast<Room*>(world->SpawnUnit(next));
  second->ForceDiscover(1.0f);
  // Five frames are 0.1 s, so the growth is still running when the next Bind removes the room.
  Frames(5);
  EXPECT_FALSE(physics.AutoSimulation());
  Bind({});
  EXPECT_TRUE(physics.AutoSimulation());
}

TEST_F(ZoneTest, TheRoomsNameFadesInWhileTheHeroIsNearIt) {
  auto record = RoomRecord(RoomType::Room1);
  Bind({record});
  Room* room = Spawned<Room>(record);
  // The label parts are attached here by hand and start invisible, so a rise in alpha must come
  // from the room.
  engine::GameObject& labelObject = scene.CreateObject("Label", &room->Owner());
  room->canvasGroup = &labelObject.AddComponent<engine::CanvasGroup>();
  room->label = &labelObject.AddComponent<engine::Text>();
  room->canvasGroup->alpha = 0.0f;
  engine::CircleCollider& around = Disc("Surroundings", 0.0f, 0.0f, 3.0f);
  // The disc sits on its own object, and the proxy passes what it meets on to the room.
  around.Owner().AddComponent<Proxy>().connectedUnit = room;
  engine::GameObject& heroBody = scene.CreateObject("HeroBody", &hero->Owner());
  heroBody.AddComponent<engine::CircleCollider>(0.4f);
  // The hero starts far outside and two frames pass, so that stepping to x = 1 is a fresh entry
  // into the disc of radius 3.
  hero->Owner().GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
  Frames(2);

  hero->Owner().GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
  Frames(40);
  EXPECT_NEAR(room->canvasGroup->alpha, 1.0f, 1e-4f);
  EXPECT_EQ(room->label->GetText(), data.roomDatabase.datas[0].displayName);
  hero->Owner().GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
  Frames(40);
  EXPECT_NEAR(room->canvasGroup->alpha, 0.0f, 1e-4f);
}

// ---- outposts ----

TEST_F(ZoneTest, AnOutpostsLightGrowsWithItsFillAndItsCompletionGivesOneKey) {
  // The outpost starts half full: 25 stored and 25 free make a capacity of 50.
  auto record = std::make_shared<OutpostData>(OutpostType::Outpost1);
  record->discovered = true;
  record->current = 25;
  Bind({record});
  auto* outpost = Spawned<Outpost>(record);
  ASSERT_NE(outpost, nullptr);
  EXPECT_FLOAT_EQ(outpost->VisionRadius(), 8.0f);
  EXPECT_EQ(outpost->EmptyCapacity(), 25);
  // 45 of 50: still no key, since it comes with the completion and not with each deposit.
  Give(*outpost, 20);
  EXPECT_EQ(links.keys, 0);
  Give(*outpost, 5);
  EXPECT_EQ(links.keys, 1);
  EXPECT_EQ(world->GetPlayerData()->key, 1);
  EXPECT_EQ(links.outpostsBuilt, 1);
  // 20 + 5 from the two deposits; the 25 already in the record are not counted again.
  EXPECT_EQ(links.deployedToOutposts, 25);
  EXPECT_FLOAT_EQ(outpost->VisionRadius(), 12.0f);
  EXPECT_EQ(world->GetClosestAvailableOutpost({0.0f, 0.0f}), nullptr);
}

TEST_F(ZoneTest, OutpostsStayDarkUntilTheOnboardingShowsThem) {
  Pending({Onboarding::LightOnProgress});
  auto record = std::make_shared<OutpostData>(OutpostType::Outpost1);
  record->position = {5.0f, 0.0f, 0.0f};
  // Bound empty for the same reason as with a forced discovery: the hidden outpost has to exist as
  // a unit, inactive, before it can be shown.
  Bind({});
  auto* outpost = dynamic_cast<Outpost*>(world->SpawnUnit(record));
  ASSERT_NE(outpost, nullptr);
  EXPECT_FALSE(outpost->Owner().ActiveSelf());
  EXPECT_TRUE(outpost->ShouldSkipProgressbarSpawn());
  outpost->Show();
  EXPECT_TRUE(record->discovered);
  EXPECT_TRUE(outpost->Owner().ActiveSelf());
  // 20 frames are 0.4 s, enough for the outpost to grow to its full scale.
  Frames(20);
  EXPECT_NEAR(outpost->GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

// ---- zone effect and radii ----

struct ZoneRadiusTest : ZoneTest {
  // Gives the room a zone and a discoverer that share one collider, so whatever widens the light
  // also widens the area that reveals units.
  Room* room = nullptr;
  std::shared_ptr<RoomData> record;
  void SetUp() override {
    ZoneTest::SetUp();
    record = RoomRecord(RoomType::Room1);
    Bind({record});
    room = Spawned<Room>(record);
    engine::GameObject& zoneObject = scene.CreateObject("Zone", &room->Owner());
    auto& zone = zoneObject.AddComponent<Zone>();
    zone.sphereCollider = &zoneObject.AddComponent<engine::CircleCollider>(0.0f);
    room->zone = &zone;
    room->discoverer = &zoneObject.AddComponent<Discoverer>();
    room->discoverer->sphereCollider = zone.sphereCollider;
    // Comes last, when the zone and its collider are in place. The collider is created with radius
    // 0, and the tests then find the room's own 2.0.
    room->RegisterZoner();
  }
  float Radius() const { return room->zone->Radius(); }
};

TEST_F(ZoneRadiusTest, ADepositGrowsTheZoneOnlyAtTheEndOfTheZoneEffect) {
  EXPECT_FLOAT_EQ(Radius(), 2.0f);  // an empty first age
  Give(*room, 6);
  const float target = room->VisionRadius();
  EXPECT_GT(target, 2.0f);
  EXPECT_FALSE(world->canDoZoneEffect) << "the effect plays";
  Frames(30);  // 0.6 s of the 1.1 s effect
  EXPECT_FLOAT_EQ(Radius(), 2.0f);
  // Now 1.8 s in all, which covers the rest of the effect and the zone's own growth after it.
  Frames(60);
  EXPECT_TRUE(world->canDoZoneEffect);
  EXPECT_NEAR(Radius(), target, 1e-4f);
}

TEST_F(ZoneRadiusTest, AGrowingZoneRevealsTheUnitsItReaches) {
  auto hidden = ResourceAt(3.0f, 0.0f);
  hidden->discovered = false;
  // The record is added after the Bind in the setup, so no point was made for it; the next lines
  // create one and enter it in the world's list by hand.
  world->AddUnitData(hidden);
  DiscoveryPoint* point = DiscoveryPoint::Create(hidden->position, hidden);
  ASSERT_NE(point, nullptr);
  world->DiscoveryPoints.push_back(point);
  // The discoverer finds the point through this trigger, so its radius of 0.1 adds to the reach of
  // the light: 3.2 + 0.1 passes 3.
  point->Owner().AddComponent<engine::CircleCollider>(0.1f).SetTrigger(true);
  Frames(5);
  EXPECT_FALSE(hidden->discovered) << "2 + 0.1 falls short of 3";
  Give(*room, 9);  // 9 of 60: the light grows to 3.2
  ASSERT_TRUE(FramesUntil(120, [&] { return hidden->discovered; }));
  EXPECT_EQ(CountUnits(UnitType::Resource), 1);
  EXPECT_TRUE(world->DiscoveryPoints.empty());
}

TEST_F(ZoneRadiusTest, BeforeTheFirstFoundationStandsTheZoneHoldsItsRadius) {
  Pending({Onboarding::CanExpandZone});
  Give(*room, 6);
  EXPECT_TRUE(world->canDoZoneEffect) << "no effect plays";
  // As long as the growth test above waits in all, so an unchanged radius means that no growth was
  // started, not that it is still to come.
  Frames(90);
  EXPECT_FLOAT_EQ(Radius(), 2.0f);
}

// ---- zone checker ----

struct ZoneCheckerTest : ZoneTest {
  // A checker with a disc of radius 0.5 whose state changes are stored in order, so a test can see
  // repeated or missing events as well as the final state.
  ZoneChecker* checker = nullptr;
  std::vector<bool> events;
  void SetUp() override {
    ZoneTest::SetUp();
    engine::CircleCollider& disc = Disc("Checker", 0.0f, 0.0f, 0.5f);
    checker = &disc.Owner().AddComponent<ZoneChecker>();
    checker->sphereCollider = &disc;
    checker->zoneStateChanged.Connect([this](bool inside) { events.push_back(inside); });
  }
  void MoveTo(float x) {
    checker->Owner().GetTransform().SetPosition({x, 0.0f, 0.0f});
    // Physics has to step after the move before an enter or exit is reported.
    Frames(2);
  }
};

TEST_F(ZoneCheckerTest, OverlappingZonesCountAsOneInside) {
  // Moved away first, so the zones are not entered while they are being created.
  MoveTo(-20.0f);
  Disc("ZoneA", 0.0f, 0.0f, 3.0f);
  Disc("ZoneB", 4.0f, 0.0f, 3.0f);
  MoveTo(0.0f);
  EXPECT_EQ(events, std::vector<bool>({true}));
  // A covers −3 to 3 and B covers 1 to 7. The checker touches A alone at 0, both at 2 and B alone
  // at 6. Events come when the count leaves or reaches zero, not at each border.
  MoveTo(2.0f);  // inside both
  EXPECT_EQ(checker->inCount, 2);
  MoveTo(6.0f);  // left A, still in B
  EXPECT_EQ(events, std::vector<bool>({true}));
  EXPECT_TRUE(checker->Inside());
  MoveTo(20.0f);
  EXPECT_EQ(events, std::vector<bool>({true, false}));
}

TEST_F(ZoneCheckerTest, ClearMeasuresAgainAndReportsOutsideOnlyWhenNoZoneIsEntered) {
  MoveTo(20.0f);
  Disc("Zone", 0.0f, 0.0f, 3.0f);
  Frames(2);
  checker->Clear();
  Frames(1);
  // Clear does not report at once: it leaves physics time to enter a zone again, and after that
  // time without an entry it reports outside.
  EXPECT_TRUE(events.empty());
  Frames(2);
  EXPECT_EQ(events, std::vector<bool>({false}));

  events.clear();
  MoveTo(0.0f);
  events.clear();
  checker->Clear();
  Frames(4);
  EXPECT_EQ(events, std::vector<bool>({true})) << "entered again, so no false";
  // The count restarts from zero. Had the old entry been kept, it would be 2 here and leaving the
  // zone would never bring it back to zero.
  EXPECT_EQ(checker->inCount, 1);
  MoveTo(20.0f);
  EXPECT_EQ(events, std::vector<bool>({true, false}));
}

// ---- discovery points ----

TEST_F(ZoneTest, APointReachedByTwoDiscoverersInOneStepDiscoversOnce) {
  auto hidden = ResourceAt(0.0f, 0.0f);
  hidden->discovered = false;
  Bind({hidden});
  ASSERT_EQ(world->DiscoveryPoints.size(), 1u);
  DiscoveryPoint* point = world->DiscoveryPoints[0];
  auto& trigger = point->Owner().AddComponent<engine::CircleCollider>(0.3f);
  trigger.SetTrigger(true);
  // Lets the point's trigger take part in a physics step before the discoverers appear.
  Frames(1);
  // Both discs overlap the point from the same step, so both enters are queued together.
  Disc("DiscovererA", 0.0f, 0.0f, 1.0f);
  Disc("DiscovererB", 0.5f, 0.0f, 1.0f);
  Frames(2);
  EXPECT_TRUE(hidden->discovered);
  // A second discovery of the same point would spawn a second unit from the record and return the
  // point to its pool twice.
  EXPECT_EQ(CountUnits(UnitType::Resource), 1);
  EXPECT_TRUE(world->DiscoveryPoints.empty());
  EXPECT_EQ(pools.LiveCount(Pool::DiscoveryPoint), 0);
}

TEST_F(ZoneTest, ForeshadowingShowsTheNextResourceInItsHiddenLookUntilDiscovered) {
  auto hidden = ResourceAt(3.0f, 0.0f);
  hidden->discovered = false;
  auto far = ResourceAt(30.0f, 0.0f);
  far->discovered = false;
  // The house needs a room, because the foreshadowed point is the one nearest to the last room.
  // `far` is bound first, so the order of the records cannot give the right answer by chance.
  House().roomDatas.push_back(RoomRecord(RoomType::Room1));
  Bind({far, hidden});
  ASSERT_EQ(world->DiscoveryPoints.size(), 2u);
  DiscoveryPoint* near = world->DiscoveryPoints[1];
  EXPECT_TRUE(near->HasForeshadow()) << "the nearest to the room";
  EXPECT_FALSE(world->DiscoveryPoints[0]->HasForeshadow());
  // The model may take a few frames to come from the pool, so the test waits for it before looking
  // at the point's first child.
  ASSERT_TRUE(FramesUntil(10, [&] { return pools.LiveCount(Pool::Resource1) == 1; }));
  engine::Transform* model = near->Owner().GetTransform().GetChild(0);
  ASSERT_NE(model, nullptr);
  EXPECT_FLOAT_EQ(model->LocalScale().x, 0.65f);

  near->Discover();
  EXPECT_TRUE(hidden->discovered);
  EXPECT_EQ(CountUnits(UnitType::Resource), 1);
  ASSERT_EQ(world->DiscoveryPoints.size(), 1u);
  EXPECT_TRUE(world->DiscoveryPoints[0]->HasForeshadow()) << "the next one takes its place";
}

}  // namespace

/*
 * Follows a single unit through its model's loading and return, its position writes, its removal
 * from the world and its onboarding steps. The fixture binds a world with one resource, and the
 * tests then call the unit's events directly, running frames where a model has to load. Results
 * are read from the unit, from its saved record and from the live and free counts of the pools.
 * The onboarding test also sets two static pointers, which it must clear itself.
 */
#include <gtest/gtest.h>

#include "game/guidance/OnboardingManager.h"
#include "game/world/IOnboardingFocus.h"
#include "game/world/RoomData.h"
#include "support/WorldFixture.h"

namespace {

struct UnitTest : WorldFixture {
  TestUnit* node = nullptr;
  void SetUp() override {
    WorldFixture::SetUp();
    Bind({ResourceAt(0.0f, 0.0f)});
    node = &AsTest(world->Units.at(0));
    node->modelKey = Pool::Resource1;  // late-loaded: arrives two frames after the ask
  }
};

TEST_F(UnitTest, AUnitCulledWhileItsModelLoadsNeverGetsItAndAsksAgainWhenBackOnScreen) {
  node->OnSpawnModel(true);
  EXPECT_TRUE(node->IsModelLoading());
  node->OnVisibilityChanged(false);
  EXPECT_FALSE(node->IsModelLoading());
  // Longer than the two-frame load, so a model that still arrived after the cull would be seen
  // here.
  Frames(4);
  EXPECT_FALSE(node->UnitModelObject);
  EXPECT_FALSE(node->IsVisible());

  node->OnVisibilityChanged(true);
  Frames(4);  // the template stayed loaded, so this one may even arrive at once
  EXPECT_TRUE(node->UnitModelObject);
  EXPECT_EQ(node->UnitModelObject->GetTransform().Parent(), &node->GetTransform());
  // Exactly one live clone: the abandoned first ask must not have taken one as well.
  EXPECT_EQ(pools.LiveCount(Pool::Resource1), 1);
}

TEST_F(UnitTest, SpawningAModelReturnsTheOldOneFirstAndADespawnReturnsBoth) {
  node->OnSpawnModel(true);
  Frames(4);
  ASSERT_TRUE(node->UnitModelObject);
  const engine::Handle<engine::GameObject> first = node->UnitModelObject;
  // The template is loaded by now, so the new model arrives within this call and the checks need
  // no frames in between.
  node->OnSpawnModel(false);
  EXPECT_EQ(pools.LiveCount(Pool::Resource1), 1);  // the old one went back before the new one came
  EXPECT_FALSE(first);  // handed out again: the old handle reads as empty

  node->FlyingValue = 7;
  // A handle goes empty when its object is handed out again, not when it returns to the pool. That
  // is why this one outlives the despawn while the model's handle above did not.
  const engine::Handle<Unit> unitHandle(node);
  node->OnDespawn();
  EXPECT_EQ(node->FlyingValue, 0);
  EXPECT_FALSE(node->InPlay());
  EXPECT_EQ(pools.LiveCount(Pool::Resource1), 0);
  EXPECT_EQ(pools.FreeCount(Pool::Resource), 1);
  EXPECT_TRUE(unitHandle);  // waiting in its pool, not yet handed out again
}

TEST_F(UnitTest, ARecordWithoutAModelPoolLeavesTheUnitWithoutAModel) {
  node->modelKey = Pool::Image;  // no template authored under this key
  node->OnSpawnModel(true);
  Frames(4);
  EXPECT_FALSE(node->UnitModelObject);
  // A failed ask must end the loading state too, or the unit would look as if it were waiting for
  // a model that cannot come.
  EXPECT_FALSE(node->IsModelLoading());
}

// With equalDomination the levels must match exactly, so 3 against 2 fails. Without it the own
// level must be at least the other's, so 3 against 3 passes and 2 against 3 fails.
TEST_F(UnitTest, DominationComparesLevelsWithEqualityOnlyWhereTheOthersRuleAsksForIt) {
  struct Case {
    bool equal;
    int own, other;
    bool expected;
  };
  const Case cases[] = {{true, 2, 3, false}, {true, 3, 3, true}, {true, 3, 2, false},
                        {false, 3, 2, true}, {false, 3, 3, true}, {false, 2, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.own << " vs " << c.other << (c.equal ? " (equal)" : ""));
    data.unitRules[static_cast<int>(UnitType::Resource)].equalDomination = c.equal;
    // Set to the opposite value so that reading the wrong rule shows: both 3 against 2 cases would
    // then flip.
    data.unitRules[static_cast<int>(UnitType::Player)].equalDomination = !c.equal;  // own rule is not read
    hero->domination = c.own;
    node->domination = c.other;
    EXPECT_EQ(hero->CanDominate(*node), c.expected);
  }
}

TEST_F(UnitTest, PositionSettersWriteTheRecordAndTheFlatOneKeepsTheHeight) {
  node->SetPosition({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(node->SavedData()->position, glm::vec3(1.0f, 2.0f, 3.0f));
  // The 9 is ignored and the height stays at 2 from the call before, in the unit and in its
  // record.
  node->SetFlatPosition({5.0f, 9.0f, 6.0f});
  EXPECT_EQ(node->Position(), glm::vec3(5.0f, 2.0f, 6.0f));
  EXPECT_EQ(node->SavedData()->position, glm::vec3(5.0f, 2.0f, 6.0f));
  EXPECT_EQ(node->FlatPosition(), glm::vec3(5.0f, 0.0f, 6.0f));
  EXPECT_EQ(node->PositionXZ(), glm::vec2(5.0f, 6.0f));
}

TEST_F(UnitTest, RemovingFromTheWorldDropsTheRecordWhileRemovingFromUnitsKeepsIt) {
  auto kept = ResourceAt(2.0f, 0.0f);
  auto dropped = ResourceAt(4.0f, 0.0f);
  // Binding again replaces the world's units, so indexes 0 and 1 are these two records and node no
  // longer belongs to the world.
  auto record = Bind({kept, dropped});
  Unit* a = world->Units.at(0);
  Unit* b = world->Units.at(1);
  // Both removals take the unit out of Units and resources; they differ only in whether its record
  // stays in unitDatas.
  a->OnRemoveFromUnits();
  b->OnRemoveFromWorld();
  EXPECT_TRUE(world->Units.empty());
  EXPECT_TRUE(world->resources.empty());
  ASSERT_EQ(record->unitDatas.size(), 1u);
  EXPECT_EQ(record->unitDatas[0], kept);
}

}  // namespace

namespace {

// Notes each call in order. Only Harvest counts as a waypoint step, so any other step shows what
// the unit does when no waypoint is wanted.
struct RecordingFocus : IOnboardingFocus {
  std::vector<Unit*> waypoints;
  std::vector<Onboarding> labels;
  bool IsWaypointStep(Onboarding step) const override { return step == Onboarding::Harvest; }
  void PointHeroWaypoint(Unit* target) override { waypoints.push_back(target); }
  void ShowWaypointLabel(Unit&, float, Onboarding step) override { labels.push_back(step); }
};

TEST_F(UnitTest, OnboardingFocusMovesTheStepOnceAndPointsTheWaypointOnlyForWaypointSteps) {
  OnboardingData steps;
  OnboardingManager& onboarding = scene.CreateObject("Onboarding").AddComponent<OnboardingManager>();
  onboarding.SavedData = &steps;
  OnboardingManager::THIS = &onboarding;
  RecordingFocus focus;
  IOnboardingFocus::THIS = &focus;
  int panned = 0;
  node->OnboardToThis(Onboarding::Harvest, [&] { ++panned; });
  node->OnboardToThis(Onboarding::Harvest, [&] { ++panned; });  // already current: nothing
  node->OnboardToThis(Onboarding::Deploy, nullptr);
  EXPECT_EQ(steps.currentStep, static_cast<int>(Onboarding::Deploy));
  // Deploy is not a waypoint step, so the unit passes null instead of itself, while the label is
  // shown for both steps.
  EXPECT_EQ(focus.waypoints, (std::vector<Unit*>{node, nullptr}));
  EXPECT_EQ(focus.labels, (std::vector<Onboarding>{Onboarding::Harvest, Onboarding::Deploy}));
  EXPECT_EQ(panned, 1);  // without a camera the pan counts as done at once
  // Both statics lead to objects local to this test, so they must be cleared before it returns or
  // later tests would follow dangling pointers.
  IOnboardingFocus::THIS = nullptr;
  OnboardingManager::THIS = nullptr;
}

}  // namespace

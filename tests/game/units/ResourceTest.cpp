/*
 * Exercises a resource node from its stock and regrowth formulas, called as plain functions, to a
 * live node that is hit, pays, hides, regrows or disappears. The live tests change tuning data
 * first, then let Node() or Bind() build the world from it, and then strike. Payment travels by
 * fragment, so the hero's total is read after LandFragments(), except where nobody sees the node.
 * Regrowth and the ad unlock follow the device clock, which TickAfter() advances before running a
 * world tick. The ad tests plug a fake into the global IResourceLinks::THIS, which the fixture's
 * TearDown clears.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/Collider.h"
#include "game/world/ModelAnimators.h"
#include <glm/gtx/quaternion.hpp>
#include "game/units/IResourceLinks.h"
#include "tests/game/units/ResourceFixture.h"

namespace {

TEST(ResourceDataTest, MaxShrinksByTwoPerUseDownToTheToolFloor) {
  struct Case {
    int capacity, toolCapacity, level, death, expected;
  };
  // Level 3 after five uses: 20 − 2 for the level − 10 for the uses = 8, still above the floor of
  // 6. In the last row 1 − 2 is negative, so the floor 3 / 1.5 = 2 decides, although it exceeds
  // the authored capacity.
  const Case cases[] = {
      {20, 10, 1, 0, 20}, {20, 10, 1, 1, 18}, {20, 10, 1, 6, 8},  // two less at every use
      {20, 10, 1, 7, 6},  {20, 10, 1, 12, 6},                       // floor 10 / 1.5 → 6 from the eighth use
      {20, 10, 2, 0, 19}, {20, 10, 3, 5, 8},                        // one less per level
      {2, 0, 1, 1, 0},    {1, 3, 1, 1, 2},                          // nothing left, or the floor alone
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResourceData::MaxFor(c.capacity, c.toolCapacity, c.level, c.death), c.expected)
        << c.capacity << "/" << c.toolCapacity << " level " << c.level << " death " << c.death;
}

TEST(ResourceDataTest, RegrowthWaitsLongerForRarerKindsLaterLevelsAndEveryUse) {
  struct Case {
    int type, baseSeconds, level, minTool, death;
    double expected;
  };
  // The terms are a tenth of a second per kind, the base time, 5 s per level after the first, 5 s
  // per kind above the weakest tool, and 1 s per use. Third row: 0.5 + 45 + 0 + 10 + 10 = 65.5,
  // with 25 uses counted as ten. Last row: 5 − 30 = −25, raised to 1.
  const Case cases[] = {
      {3, 20, 2, 3, 1, 26.3},   // 0.3 + 20 + 5 + 0 + 1
      {0, 45, 1, 0, 0, 45.0},   // the first kind of the first age waits the base time
      {5, 45, 1, 3, 25, 65.5},  // two kinds above the world's weakest tool; uses count up to ten
      {0, 5, 1, 6, 0, 1.0},     // a kind far below the world's weakest tool waits a moment, not a negative time
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ResourceData::RebornSecondsFor(c.type, c.baseSeconds, c.level, c.minTool, c.death), c.expected, 1e-9)
        << "type " << c.type;
}

using ResourceTest = ResourceFixture;

TEST_F(ResourceTest, HitTakesWholeUnitsAndPaysThemAsFragmentsOnLanding) {
  // A cap of 4 lies between the two hits below: 3 units fly as three fragments, while 9 units have
  // to share four.
  data.gameVisualData.resourceMaxFragmentEmit = 4;
  Resource& node = Node();
  EXPECT_FALSE(Hit(node, 3.0f));
  EXPECT_EQ(Record(node).current, kCapacity - 3);
  EXPECT_EQ(LiveFragments(), 3);
  EXPECT_EQ(hero->received, 0) << "paid when the fragments land, not when they are thrown";
  LandFragments();
  EXPECT_EQ(hero->received, 3);

  // More than the visual cap: fewer fragments, the whole amount.
  EXPECT_FALSE(Hit(node, 9.0f));
  EXPECT_EQ(LiveFragments(), 4);
  LandFragments();
  EXPECT_EQ(hero->received, 12);
  // Stock goes 20 → 17 → 8. The second hit finds the node well filled, so the rule that empties a
  // nearly empty node stays out of this count.
  EXPECT_EQ(Record(node).current, kCapacity - 12);
}

TEST_F(ResourceTest, NearlyEmptyNodeBreaksAtOnceTheMoreItWasUsed) {
  // Max is 16 after two uses; the whole stock goes below 25 % + 2 × 5 %.
  struct Case {
    int current, expectedTaken;
  };
  // The limit is 35 % of 16 = 5.6. Stock 5 is under it and goes whole; stock 6 is over it and
  // loses one. The share is judged before the hit is taken off, since 6 − 1 = 5 would otherwise
  // qualify too.
  for (const Case c : {Case{5, 5}, Case{6, 1}}) {
    Resource& node = Node(c.current, 2);
    EXPECT_EQ(node.Consume(1), c.expectedTaken) << "stock " << c.current;
  }
}

TEST_F(ResourceTest, AStrongLastHitPaysOnlyWhatTheNodeHeld) {
  // Three of 20 is 15 %, under the 25 % limit of an unused node, so the hit takes the whole stock;
  // the 9 units of damage beyond it pay nothing.
  Resource& node = Node(3);
  EXPECT_TRUE(Hit(node, 12.0f)) << "the last hit breaks it";
  LandFragments();
  EXPECT_EQ(hero->received, 3);
}

TEST_F(ResourceTest, TheRegrowthBarNeverDividesByAnEmptyWait) {
  struct Case {
    const char* name;
    double consumedAgo, rebornIn;  // seconds from the world's last tick
    float fill;
  };
  // The fill is the time since consumption over the whole wait: 10 / (10 + 10) = 0.5. The first
  // row makes that 0 / 0 and the last divides by −5 s; both must read as a full bar.
  const Case cases[] = {
      {"fresh node: no wait at all", 0.0, 0.0, 1.0f},
      {"halfway", 10.0, 10.0, 0.5f},
      {"a wait that ended before it started", 0.0, -5.0, 1.0f},
  };
  Resource& node = Node();
  for (const Case& c : cases) {
    ResourceData& record = Record(node);
    // The fresh node needs real zeros in both stamps and in the world's last tick; taking the
    // clock's time here would give it a consumption date.
    if (c.consumedAgo == 0.0 && c.rebornIn == 0.0) {
      record.consumedAt = record.rebornAt = 0;
      World::LastNowInTicks = 0;
    } else {
      World::LastNowInTicks = clock->NowTicks();
      record.consumedAt = World::LastNowInTicks - engine::Clock::SecondsToTicks(c.consumedAgo);
      record.rebornAt = World::LastNowInTicks + engine::Clock::SecondsToTicks(c.rebornIn);
    }
    const float fill = record.RebornTimePercent();
    EXPECT_TRUE(std::isfinite(fill)) << c.name;
    EXPECT_NEAR(fill, c.fill, 1e-4f) << c.name;
  }
}

TEST_F(ResourceTest, AHitShakesTheModelAboutTheNodesOwnHeading) {
  AuthorAs(Pool::Resource1, [](engine::GameObject& root) { AttachModelParts(root); });
  Resource& node = Node();
  // The model arrives some frames after the node, so its transform can be taken only once this
  // wait succeeds.
  ASSERT_TRUE(FramesUntil(10, [&] { return static_cast<bool>(node.UnitModelObject); }));
  engine::Transform& model = node.UnitModelObject.Get()->GetTransform();
  node.SetUnitModelRotationY(40.0f);
  const glm::quat heading = model.LocalRotation();
  // Two units leave 18 of 20, so the node does not break and its model stays to swing.
  node.OnGetHitByOtherUnit(*hero, 2.0f, 2.0f, node.Position() + glm::vec3(1.0f, 0.0f, 0.0f));  // a blow from the side
  Frames(3);
  // The rotation left after undoing the heading has angle zero when both agree, so this measures
  // the tilt alone, in radians.
  EXPECT_GT(glm::angle(model.LocalRotation() * glm::inverse(heading)), 0.01f) << "the blow tilts the model";
  // Turned while it still swings (its model came back, say): the new heading is the one it settles on.
  node.SetUnitModelRotationY(100.0f);
  Frames(30);
  const glm::quat expected = engine::Transform::EulerToQuat({0.0f, 100.0f, 0.0f});
  EXPECT_LT(glm::angle(model.LocalRotation() * glm::inverse(expected)), 1e-3f) << "the shake keeps the node's heading";
  LandFragments();
}

TEST_F(ResourceTest, UsedUpNodeHidesAndRegrowsOnTheDeviceClockWithTheShrunkStock) {
  Resource& node = Node();
  // The same collider is kept through hiding and regrowth: it is switched off and on again, not
  // replaced.
  engine::Collider* collider = node.unitCollider.Get();
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(Hit(node, static_cast<float>(kCapacity))) << "the breaking hit is absorbed";
  EXPECT_EQ(Record(node).death, 1);
  EXPECT_TRUE(Record(node).ConsumedAll());
  EXPECT_FALSE(collider->Enabled());
  EXPECT_FALSE(node.UnitModelObject);
  EXPECT_TRUE(Hit(node, 1.0f)) << "a hidden node takes no more hits";
  LandFragments();
  EXPECT_EQ(hero->received, kCapacity);

  // Resource1 in the first age, used once: 45 s + 1 s.
  TickAfter(45.0);
  // The wait is 46 s, so 45 s must leave the node empty; the next step reaches 46.5 s.
  EXPECT_TRUE(Record(node).ConsumedAll());
  TickAfter(1.5);
  EXPECT_EQ(Record(node).current, kCapacity - 2);
  EXPECT_TRUE(Record(node).IsFull());
  EXPECT_TRUE(collider->Enabled());
  // Zero means that no regrowth is pending.
  EXPECT_EQ(Record(node).rebornAt, 0);
  FramesUntil(10, [&] { return static_cast<bool>(node.UnitModelObject); });
  EXPECT_TRUE(node.UnitModelObject) << "the model comes back";
}

TEST_F(ResourceTest, NodeUsedUpBeforeTheGameClosedHasRegrownWhenTheWorldLoads) {
  auto record = ResourceAt(2.0f, 0.0f, 0);
  record->death = 3;
  record->consumedAt = clock->NowTicks() - engine::Clock::SecondsToTicks(100.0);
  record->rebornAt = clock->NowTicks() - engine::Clock::SecondsToTicks(1.0);
  Bind({record});
  // Three uses shrink the maximum to 20 − 6 = 14. Binding alone refills the record, without any
  // world tick from the test.
  EXPECT_EQ(record->current, kCapacity - 6);
  ASSERT_NE(Spawned<Resource>(record), nullptr);
  EXPECT_TRUE(Spawned<Resource>(record)->unitCollider.Get()->Enabled());
}

TEST_F(ResourceTest, NodeIsGoneForGoodWhenTheWorldIsCompleteOrNothingWouldRegrow) {
  struct Case {
    const char* name;
    bool houseComplete;
    int capacity, toolCapacity;
    bool removed;
  };
  const Case cases[] = {
      {"regrows", false, kCapacity, kToolCapacity, false},
      {"world and outposts complete", true, kCapacity, kToolCapacity, true},
      {"nothing left after this use", false, 1, 0, true},
  };
  for (const Case& c : cases) {
    harvestLinks.houseComplete = c.houseComplete;
    data.resourceDatabase.datas[0].capacity = c.capacity;
    // The tool floor has to drop along with the capacity: with 10 left in place, 10 / 1.5 would
    // still regrow 6 units and the node would stay.
    for (auto& tool : data.toolDatabase.datas) tool.baseCapacity = c.toolCapacity;
    Resource& node = Node(c.capacity);
    // Taken before the hit, because a node that is gone for good has no unit left to ask
    // afterwards.
    const auto record = node.SavedData();
    Hit(node, static_cast<float>(c.capacity));
    const auto& records = world->SavedData()->unitDatas;
    const bool inRecord = std::find(records.begin(), records.end(), record) != records.end();
    EXPECT_EQ(!inRecord, c.removed) << c.name;
    EXPECT_EQ(world->GetResourceCount() == 0, c.removed) << c.name;
    EXPECT_EQ(Spawned<Resource>(record) == nullptr, c.removed) << c.name;
    LandFragments();
  }
}

TEST_F(ResourceTest, NodesBrokenFewerThanFiveTimesGiveTheHeroMeta) {
  struct Case {
    int death, coins;
  };
  // The count is the one before this break: a node used four times still pays on its fifth break,
  // and one used five times no longer does.
  for (const Case c : {Case{0, 1}, Case{4, 1}, Case{5, 0}}) {
    save->globalPlayerData->metaCoins = 0;
    Resource& node = Node(kCapacity, c.death);
    // Read back instead of assuming 20, since the maximum is 12 after four uses and 10 after five.
    const int stock = Record(node).current;
    Hit(node, static_cast<float>(stock));
    LandFragments();
    EXPECT_EQ(MetaCoins(), c.coins) << "death " << c.death;
  }
}

TEST_F(ResourceTest, ANodeNobodySeesPaysAtOnceWithoutFragments) {
  Resource& node = Node();
  // No frame runs between the hit and the check of the hero's total, so the payment must happen
  // inside the hit itself.
  node.OnVisibilityChanged(false);
  EXPECT_FALSE(Hit(node, 4.0f));
  EXPECT_EQ(LiveFragments(), 0);
  EXPECT_EQ(hero->received, 4);
}

TEST_F(ResourceTest, ATooWeakToolShakesTheNodeAndTakesNothing) {
  data.resourceDatabase.datas[0].requiredTool = ToolType::Tool2;
  Resource& node = Node();
  // True is also what a breaking hit and a hit on a hidden node return, so the stock and the
  // fragments are checked as well.
  EXPECT_TRUE(Hit(node, 5.0f));
  EXPECT_EQ(Record(node).current, kCapacity);
  EXPECT_EQ(LiveFragments(), 0);
}

TEST_F(ResourceTest, TheFirstBrokenNodeRevealsTheBaseRoomAndPointsTheHeroToIt) {
  Pending({Onboarding::Harvest, Onboarding::Deploy});
  auto roomRecord = RoomRecord(RoomType::Room1);
  auto nodeRecord = ResourceAt(2.0f, 0.0f, kCapacity);
  Bind({roomRecord, nodeRecord});
  Room* base = Spawned<Room>(roomRecord);
  Resource* node = Spawned<Resource>(nodeRecord);
  ASSERT_NE(base, nullptr);
  ASSERT_NE(node, nullptr);
  // Gives the room's model time to load, so that its absence means it is held back.
  Frames(3);
  EXPECT_FALSE(base->UnitModelObject) << "nothing to deposit into before the first harvest";

  Hit(*node, static_cast<float>(kCapacity));
  EXPECT_TRUE(OnboardingExtensions::IsComplete(Onboarding::Harvest));
  // The two waits bracket the reveal: it must come more than 40 and at most 80 frames after the
  // break.
  Frames(40);
  EXPECT_FALSE(base->UnitModelObject) << "the room waits for the fragments to land";
  Frames(40);
  EXPECT_TRUE(base->UnitModelObject) << "then it appears";
  EXPECT_EQ(OnboardingExtensions::Current(), Onboarding::Deploy) << "and the guidance points at it";
}

// An ad service whose videos a test ends.
struct FakeAds : IResourceLinks {
  bool available = true;
  int asked = 0;
  int heroBreaks = 0;
  void OnHeroBrokeResource(int, int, int) override { ++heroBreaks; }
  std::function<void()> reward;
  // Counts every request, even a refused one, and keeps the reward only when a video is available.
  // The test then calls it to end the video; the other callback is dropped.
  bool ShowInfiniteResourceAd(ResourceType, std::function<void()> onReward, std::function<void()>) override {
    ++asked;
    if (available) reward = std::move(onReward);
    return available;
  }
};

TEST_F(ResourceTest, AnInfiniteNodeUnlocksByAdGivesWithoutRunningOutThenLocksAgain) {
  FakeAds ads;
  IResourceLinks::THIS = &ads;
  Resource& node = Node(kCapacity, 0, ResourceType::ResourceRV1);
  ASSERT_TRUE(node.IsRvUnit);
  EXPECT_TRUE(node.IsLockedRv()) << "it waits for its ad";
  EXPECT_EQ(node.GetDominationLevel(), -1) << "any tool may harvest it";
  EXPECT_TRUE(Hit(node, 5.0f));
  EXPECT_EQ(LiveFragments(), 0);

  // Standing on it fills the ad button, which then asks for the video.
  node.OnInteractionBeginByOtherUnit(*hero);
  EXPECT_TRUE(FramesUntil(100, [&] { return ads.asked == 1; }));
  ASSERT_TRUE(ads.reward);
  ads.reward();
  EXPECT_FALSE(node.IsLockedRv());
  // The unlock lasts 40 s, which is why the 41 s step further down ends it.
  EXPECT_EQ(node.RvTimeLeft(), "40" + data.gameVisualData.timeInser);

  EXPECT_FALSE(Hit(node, 5.0f));
  EXPECT_FALSE(Hit(node, 5.0f));
  EXPECT_EQ(Record(node).current, kCapacity) << "an unlocked infinite node loses nothing";
  LandFragments();
  EXPECT_EQ(hero->received, 10);

  // Baselines taken after the harvest has been paid, so that only the timed break could still
  // change them.
  const int collected = world->SavedData()->collectNum;
  const int coins = MetaCoins();
  TickAfter(41.0);
  EXPECT_TRUE(Record(node).locked);
  EXPECT_TRUE(Record(node).ConsumedAll()) << "its time is up: it breaks and regrows locked";
  EXPECT_EQ(Record(node).death, 1);
  // Nobody broke it: no statistic, no mission step, no gem.
  EXPECT_EQ(world->SavedData()->collectNum, collected);
  EXPECT_EQ(ads.heroBreaks, 0);
  // Gems are read after landing, as in the test of the hero's meta, so a late payment would not be
  // missed.
  LandFragments();
  EXPECT_EQ(MetaCoins(), coins);
}

TEST_F(ResourceTest, WithoutAVideoTheInfiniteNodeStaysLockedAndTheButtonRefills) {
  FakeAds ads;
  ads.available = false;
  IResourceLinks::THIS = &ads;
  Resource& node = Node(kCapacity, 0, ResourceType::ResourceRV1);
  node.OnInteractionBeginByOtherUnit(*hero);
  EXPECT_TRUE(FramesUntil(200, [&] { return ads.asked == 2; })) << "asked again after the button refilled";
  EXPECT_TRUE(node.IsLockedRv());
  node.OnInteractionEndByOtherUnit(*hero);
  const int asked = ads.asked;
  // The same 200 frames were enough for two requests while the hero stood there.
  Frames(200);
  EXPECT_EQ(ads.asked, asked) << "nothing is asked once the hero left";
}

}  // namespace

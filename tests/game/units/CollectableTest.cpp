/*
 * Drives a collectable through its rewarded video, from the hero standing at it to the payout and
 * the return after the cooldown. StandUntilAsked runs frames until the fake link counts another
 * request, and the test then plays the video's end by calling the stored reward callback itself.
 * SetUp must fill the pool entry and the database before Place binds a record, because the spawned
 * unit comes out of that bind.
 */
#include "game/units/Collectable.h"
#include "game/units/IPickupLinks.h"
#include "tests/game/units/ResourceFixture.h"

namespace {

// Videos a test ends, and the hero's forms it records.
struct FakePickups : IPickupLinks {
  bool available = true;
  int asked = 0;
  std::function<void()> reward;
  std::vector<ToolType> forms;
  // Keeps the reward callback without running it, so nothing is paid until the test calls it. A
  // refused request counts as well but leaves an earlier stored callback in place.
  bool ShowCollectableAd(CollectableType, std::function<void()> onReward, std::function<void()>) override {
    ++asked;
    if (available) reward = std::move(onReward);
    return available;
  }
  void SpecialFormPowerful(ToolType tool) override { forms.push_back(tool); }
};

struct CollectableTest : ResourceFixture {
  FakePickups pickups;

  void SetUp() override {
    ResourceFixture::SetUp();
    PoolManager::PoolData& entry = pools.poolDatas[static_cast<std::size_t>(Pool::Collectable)];
    entry.prefab.assetReference = "Unit/" + std::string(PoolName(Pool::Collectable));
    entry.lateLoad = false;
    data.collectableDatabase.datas.resize(EnumCount<CollectableType>());
    IPickupLinks::THIS = &pickups;
  }
  void TearDown() override {
    IPickupLinks::THIS = nullptr;
    ResourceFixture::TearDown();
  }
  // Binds a world holding just this record, so every call starts from a fresh, locked collectable
  // two units from the origin.
  Collectable& Place(CollectableType type) {
    auto record = std::make_shared<CollectableData>(type, true, glm::vec3(2.0f, 0.0f, 0.0f), true);
    Bind({record});
    auto* collectable = Spawned<Collectable>(record);
    EXPECT_NE(collectable, nullptr);
    return *collectable;
  }
  /// The hero stands at it until the button asks for the video.
  bool StandUntilAsked(Collectable& collectable, int asked) {
    collectable.OnInteractionBeginByOtherUnit(*hero);
    // The wait compares with a running total, so callers pass the count they expect after this
    // request, not 1.
    return FramesUntil(200, [&] { return pickups.asked >= asked; });
  }
};

TEST_F(CollectableTest, AWatchedVideoGivesGemsTheWholePileOrThePowerfulForm) {
  struct Case {
    CollectableType type;
    int gems, resources;
    bool form;
  };
  // Level 1: 1 × 2 + 8 gems, 1 × 70 resources beyond what the tool holds, the form with Tool 1 + 24.
  const Case cases[] = {
      {CollectableType::CollectGem, 10, 0, false},
      {CollectableType::CollectResource, 0, 70, false},
      {CollectableType::CollectSword, 0, 0, true},
  };
  for (const Case& c : cases) {
    save->globalPlayerData->metaCoins = 0;
    hero->received = 0;
    pickups.forms.clear();
    Collectable& collectable = Place(c.type);
    // The counter is never reset between cases, so the next request is one above whatever it shows
    // now.
    const int asked = pickups.asked + 1;
    ASSERT_TRUE(StandUntilAsked(collectable, asked)) << EnumName(c.type);
    pickups.reward();
    // A collectable still to be taken is locked, and a paid reward unlocks it.
    EXPECT_FALSE(collectable.collectableData->locked) << EnumName(c.type);
    EXPECT_EQ(MetaCoins(), c.gems) << EnumName(c.type);
    EXPECT_EQ(hero->received, c.resources) << EnumName(c.type);
    EXPECT_EQ(pickups.forms, c.form ? std::vector<ToolType>{static_cast<ToolType>(25)} : std::vector<ToolType>{})
        << EnumName(c.type);
    pickups.reward();  // a second answer of the same video
    EXPECT_EQ(MetaCoins(), c.gems) << EnumName(c.type) << ": rewarded once";
    EXPECT_EQ(hero->received, c.resources) << EnumName(c.type) << ": rewarded once";
  }
}

TEST_F(CollectableTest, WithoutAVideoItWaitsAndTakenItComesBackAfterNinetySecondsOfDeviceTime) {
  pickups.available = false;
  Collectable& collectable = Place(CollectableType::CollectGem);
  // The first request is refused, so only a second one, with the hero still standing there, ends
  // this wait.
  ASSERT_TRUE(StandUntilAsked(collectable, 2)) << "asked again after the button refilled";
  EXPECT_TRUE(collectable.collectableData->locked);

  pickups.available = true;
  ASSERT_TRUE(StandUntilAsked(collectable, 3));
  pickups.reward();
  collectable.OnInteractionEndByOtherUnit(*hero);
  TickAfter(89.0);
  EXPECT_FALSE(collectable.collectableData->locked) << "still taken before its 90 s";
  // 89 + 1.5 = 90.5 seconds, just past the 90.
  TickAfter(1.5);
  EXPECT_TRUE(collectable.collectableData->locked) << "back after them";
  EXPECT_TRUE(collectable.unitCollider.Get()->Enabled());
}

}  // namespace

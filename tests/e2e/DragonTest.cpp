// The dragon offer in the assembled game: it circles over the hero with its countdown, a watched
// video tames it and it pays the hero once, and left alone it flies off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/guidance/Onboarding.h"
#include "game/monetization/AdManager.h"
#include "game/units/Dragon.h"
#include "game/units/Gun.h"
#include "game/units/IPickupLinks.h"
#include "game/units/IRivalLinks.h"
#include "game/units/Player.h"
#include "game/world/World.h"
#include "support/HeroHost.h"

namespace {

// Videos that the test answers when it wants.
struct HeldVideos : IRivalLinks {
  // One entry per offer, in the order shown. Calling an entry does not remove it, so a test can
  // answer the same video late or twice.
  std::vector<std::function<void()>> rewards;
  // Returning true tells the caller that the video is showing, while the reward waits until a test
  // calls it. The close callback is dropped, so these tests cover only the reward path.
  bool ShowDragonAd(std::function<void()> onReward, std::function<void()> onClosed) override {
    (void)onClosed;
    rewards.push_back(std::move(onReward));
    return true;
  }
};

class DragonOffer : public ::testing::Test {
 protected:
  // Declared before the host, so it is built first and destroyed last: the capture covers the boot
  // and the whole life of the game.
  engine::ScopedLogCapture logs;
  HeroHost game;
  HeldVideos videos;

  void SetUp() override {
    std::string error;
    GameHost::Options options = game.Options();
    options.level = 1;
    ASSERT_TRUE(game.BootIntoWorld(options, error)) << error << "\n" << logs.Text();
    IRivalLinks::THIS = &videos;
  }
  void TearDown() override {
    // The videos member is declared after the game and so is destroyed before it. Without this
    // reset the pointer would dangle while the host is torn down.
    IRivalLinks::THIS = nullptr;
    EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
  }
  Dragon& Spawn() {
    Unit* unit = World::THIS->SpawnDragon();
    EXPECT_NE(dynamic_cast<Dragon*>(unit), nullptr);
    return *dynamic_cast<Dragon*>(unit);
  }
};

TEST(DragonPayout, TheOfferIsPaidInFragmentsAndGoodsNeverAboveItsTotal) {
  struct Case {
    int total, goodValue, fragments, goods;
  };
  // A total of 25 with goods worth 10 gives one good and 15 in fragments, not two goods and 5: one
  // good's worth stays in fragments along with the remainder. Likewise 80 with goods worth 5 gives
  // 15 goods and 5. A good value of zero puts the whole total in fragments.
  for (const Case c : {Case{25, 10, 15, 1}, Case{10, 10, 10, 0}, Case{5, 10, 5, 0}, Case{25, 0, 25, 0}, Case{80, 5, 5, 15},
                       Case{0, 10, 0, 0}}) {
    const Dragon::Payout p = Dragon::PayoutFor(c.total, c.goodValue);
    EXPECT_EQ(p.fragmentValue, c.fragments) << c.total << " / " << c.goodValue;
    EXPECT_EQ(p.pickables, c.goods) << c.total << " / " << c.goodValue;
    EXPECT_LE(p.fragmentValue + p.pickables * c.goodValue, c.total);
  }
}

TEST_F(DragonOffer, LeftAloneItCountsDownFrom29ToZeroAndLeavesAbout31SecondsAfterItCame) {
  Dragon& dragon = Spawn();
  // The dragon leaves play inside the loop below, so the loop goes through this handle and not the
  // reference.
  const engine::Handle<Dragon> handle(&dragon);
  const UnitData* record = dragon.SavedData().get();
  EXPECT_EQ(World::THIS->CurrentDragon.Get(), &dragon);
  std::vector<int> shown;
  // Minus one means "not seen yet", so each moment is stored once, on the first check that finds
  // it.
  float elapsed = 0.0f, missedAt = -1.0f, goneAt = -1.0f;
  ASSERT_TRUE(game.FramesUntil(40.0f, [&] {
    // Only changes are stored: readings of 29, 29, 28 become 29, 28. A missed dragon is skipped,
    // which keeps the final −1 out of the list.
    if (handle.Get() && handle->InPlay() && !handle->Missed() && (shown.empty() || shown.back() != handle->SecondsLeft()))
      shown.push_back(handle->SecondsLeft());
    // The saved record goes at the moment of the miss, while the dragon itself stays in play for
    // the leave delay.
    if (missedAt < 0.0f && !HeroHost::Recorded(record)) missedAt = elapsed;
    if (goneAt < 0.0f && !(handle.Get() && handle->InPlay())) goneAt = elapsed;
    elapsed += HeroHost::kFrame;
    return goneAt >= 0.0f;
  }));
  std::vector<int> expected;
  for (int s = 29; s >= 0; --s) expected.push_back(s);
  // A first reading of 30 is allowed but not required, so the list is compared from 29 down.
  if (!shown.empty() && shown.front() == 30) shown.erase(shown.begin());
  EXPECT_EQ(shown, expected);
  EXPECT_NEAR(missedAt, 31.0f, 0.1f) << "the count reaches −1 31 s after it came";
  EXPECT_NEAR(goneAt - missedAt, Dragon::kLeaveDelay, 0.1f);
  EXPECT_EQ(World::THIS->CurrentDragon.Get(), nullptr);
  EXPECT_EQ(HeroHost::CountOf(UnitType::Dragon), 0);
}

TEST_F(DragonOffer, AWatchedVideoTamesItAndItPaysTheHeroOnceEvenWhenAnsweredTwice) {
  Dragon& dragon = Spawn();
  const UnitData* record = dragon.SavedData().get();
  game.Frames(1.0f);
  // Pickables may already lie in the world, so the payout is measured as a difference from this
  // count.
  const int pickables = HeroHost::CountOf(UnitType::Pickable);
  const int carried = HeroHost::Hero()->CurrentAmount();
  dragon.WatchAd2Unlock();
  ASSERT_EQ(videos.rewards.size(), 1u) << "the offer goes through the ad seam";
  videos.rewards[0]();
  videos.rewards[0]();
  EXPECT_FALSE(HeroHost::Recorded(record));
  const int goodValue = GameDataExtensions::PickableBaseData(PickableType::Pickable1).reward;
  const Dragon::Payout payout = Dragon::PayoutFor(AdManager::DragonRvResourcePerLevel(), goodValue);
  // Counted before another frame runs, so the hero has had no chance to pick a good up. A second
  // payout would show here as twice the goods.
  EXPECT_EQ(HeroHost::CountOf(UnitType::Pickable), pickables + payout.pickables);
  // Gives the fragments time to reach the hero. The amount expected is capped at the hero's
  // capacity, since a nearly full hero cannot take the whole payout.
  game.Frames(5.0f);
  // The fragments land on the hero (goods that fall at its feet may be picked up on top).
  EXPECT_GE(HeroHost::Hero()->CurrentAmount(),
            std::min(carried + payout.fragmentValue, HeroHost::Hero()->CumulativeCapacity()));
  EXPECT_EQ(World::THIS->CurrentDragon.Get(), nullptr);
}

TEST_F(DragonOffer, AVideoAnsweredAfterTheDragonLeftPaysNothingAndDespawnsNothing) {
  Dragon& dragon = Spawn();
  dragon.WatchAd2Unlock();
  ASSERT_EQ(videos.rewards.size(), 1u);
  // Asking for the video does not hold the dragon: it still leaves, well within these 40 seconds.
  ASSERT_TRUE(game.FramesUntil(40.0f, [] { return HeroHost::CountOf(UnitType::Dragon) == 0; }));
  // A new dragon now holds the old one's pooled object, perhaps: it must stay untouched.
  Dragon& next = Spawn();
  const UnitData* nextRecord = next.SavedData().get();
  const int pickables = HeroHost::CountOf(UnitType::Pickable);
  // The late answer belongs to the first dragon, yet it arrives while another is on offer. The
  // checks below would catch it taming or removing the wrong one.
  videos.rewards[0]();
  EXPECT_TRUE(HeroHost::Recorded(nextRecord));
  EXPECT_TRUE(next.InPlay());
  EXPECT_FALSE(next.Tamed());
  EXPECT_EQ(HeroHost::CountOf(UnitType::Pickable), pickables);
}

}  // namespace

namespace {

// The opening scene's turret, met in an age so the hero can stand anywhere.
class Turret : public ::testing::Test {
 protected:
  engine::ScopedLogCapture logs;
  HeroHost game;

  void SetUp() override {
    std::string error;
    GameHost::Options options = game.Options();
    options.level = 1;
    ASSERT_TRUE(game.BootIntoWorld(options, error)) << error << "\n" << logs.Text();
  }
  void TearDown() override { EXPECT_FALSE(logs.Contains("[error]")) << logs.Text(); }
  Gun& SpawnGun(glm::vec3 at) {
    auto record = std::make_shared<GunData>(at);
    // The record joins the world's data before the unit is spawned from it, so a test can later
    // check that the gun's death removed it.
    World::THIS->AddUnitData(record);
    Unit* unit = World::THIS->SpawnUnit(record);
    EXPECT_NE(dynamic_cast<Gun*>(unit), nullptr);
    return *dynamic_cast<Gun*>(unit);
  }
};

TEST_F(Turret, ItNeverFiresAtAHeroBeyondTwelveAndItsReturnedShotDestroysItOnce) {
  Player& hero = *HeroHost::Hero();
  Gun& gun = SpawnGun(hero.FlatPosition() + glm::vec3(0.0f, 0.0f, 13.0f));
  const engine::Handle<Gun> handle(&gun);
  const UnitData* record = gun.SavedData().get();
  // As long as the wait allowed below at distance 8, where the gun must fire and be destroyed, so
  // silence here is not just a slow start.
  game.Frames(5.0f);
  EXPECT_EQ(gun.ShotsFired(), 0) << "13 away: never shot at";
  gun.SetPosition(hero.FlatPosition() + glm::vec3(0.0f, 0.0f, 8.0f));
  ASSERT_TRUE(game.FramesUntil(5.0f, [&] { return !(handle.Get() && handle->InPlay()); })) << "the returned shot hits";
  EXPECT_FALSE(HeroHost::Recorded(record));
  game.Frames(3.0f);
  EXPECT_EQ(HeroHost::CountOf(UnitType::Gun), 0);
}

TEST_F(Turret, ShotsInFlightAndTheFiringStopWhenTheGunDies) {
  Player& hero = *HeroHost::Hero();
  Gun& gun = SpawnGun(hero.FlatPosition() + glm::vec3(0.0f, 0.0f, 6.0f));
  ASSERT_TRUE(game.FramesUntil(3.0f, [&] { return gun.ShotsInFlight() > 0; }));
  const int fired = gun.ShotsFired();
  // No frame runs between this hit and the next three checks: the death itself must clear the
  // shots and stop the firing.
  gun.OnTakeDamage(&hero, 100.0f, 100.0f);
  EXPECT_FALSE(gun.InPlay());
  EXPECT_EQ(gun.ShotsInFlight(), 0);
  EXPECT_FALSE(gun.Shooting());
  game.Frames(3.0f);
  EXPECT_EQ(gun.ShotsFired(), fired) << "a dead gun fires no more";
  EXPECT_TRUE(hero.IsAlive);
}

}  // namespace

namespace {

TEST_F(DragonOffer, APickedGoodOffersTheDragonOnlyAMinuteAfterTheLoadAndOneAtATime) {
  // The free gems step done (states hold true while a step is still to do).
  OnboardingExtensions::Saved()->states[static_cast<std::size_t>(Onboarding::OpenFreeIAP)] = false;
  AdManager& ads = *AdManager::THIS;
  const glm::vec3 farFromTheBase(0.0f, 0.0f, 0.0f);
  // Together with the 11 seconds further down this makes 61, so the two waits fall on either side
  // of the minute.
  game.Frames(50.0f);
  IPickupLinks::Get().OfferDragon(farFromTheBase);
  EXPECT_EQ(World::THIS->CurrentDragon.Get(), nullptr) << "50 s after the load: too early";
  game.Frames(11.0f);
  const Unit* room = World::THIS->LastRoom();
  ASSERT_NE(room, nullptr);
  // The minute has passed by now, so only the distance to the room can refuse this offer. It must
  // come before the accepted one, because a dragon already present would also refuse it.
  IPickupLinks::Get().OfferDragon(room->FlatPosition() + glm::vec3(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(World::THIS->CurrentDragon.Get(), nullptr) << "too near the last room";
  IPickupLinks::Get().OfferDragon(farFromTheBase);
  Unit* dragon = World::THIS->CurrentDragon.Get();
  ASSERT_NE(dragon, nullptr) << "61 s after the load, far from the base";
  // Kept to show that a refused offer leaves the time of the last one unchanged.
  const double offeredAt = ads.lastTimeDragonOffered;
  IPickupLinks::Get().OfferDragon(farFromTheBase);
  EXPECT_EQ(World::THIS->CurrentDragon.Get(), dragon);
  EXPECT_EQ(HeroHost::CountOf(UnitType::Dragon), 1) << "one at a time";
  EXPECT_EQ(ads.lastTimeDragonOffered, offeredAt);
}

}  // namespace

// The exit portal played through the booted game: the hero earns keys at the outposts, walks them
// to the portal, the locks open, the clock carries it to the next age and that age loads once.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/guidance/OnboardingData.h"
#include "game/ui/KeyDisplay.h"
#include "game/units/HouseData.h"
#include "game/units/Portal.h"
#include "game/units/TimeClock.h"
#include "game/world/Building.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/LevelManager.h"
#include "game/world/OutpostData.h"
#include "game/world/Room.h"
#include "game/world/StructureLinks.h"
#include "game/world/World.h"
#include "support/HeroHost.h"

namespace {

// The world's links as the game has them, counting the portal's last lock opening.
class CountingLinks : public StructureLinks {
 public:
  int unlocked = 0;
  void OnPortalUnlocked() override { ++unlocked; }
};

// The tests call the helpers in one order: Boot, then FinishTheBase so that the portal exists,
// then Outposts so that the hero has keys, then WalkIn. The helpers look things up through
// World::THIS on each call because a travel or a second boot replaces the world.
class PortalTravel : public ::testing::Test {
 protected:
  // Declared before the game, so it is built first and destroyed last: what the game logs while
  // booting and while closing is captured too.
  engine::ScopedLogCapture logs;
  HeroHost game;
  // Belongs to the world Boot started. After a change of age or a second boot, ask
  // HeroHost::Hero() again.
  Player* hero = nullptr;

  // A failed ASSERT here leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // end the test as well. The same goes for FinishTheBase and Outposts.
  void Boot(int level) {
    GameHost::Options options = game.Options();
    options.level = level;
    std::string error;
    ASSERT_TRUE(game.BootIntoWorld(options, error)) << error << "\n" << logs.Text();
    hero = HeroHost::Hero();
    // A player past the first steps: every onboarding step is done, so the lights grow.
    if (OnboardingData* steps = OnboardingExtensions::Saved()) std::fill(steps->states.begin(), steps->states.end(), false);
    game.TakeStick();
    game.Frames(0.2f);
  }

  World& TheWorld() const { return *World::THIS; }
  // Null while the world has no exit portal, or if the unit there is of another type.
  Portal* ThePortal() const { return dynamic_cast<Portal*>(World::THIS->OutPortal.Get()); }

  /// The player has filled the base room through every tool of the age: its light reaches the
  /// portal, which comes out of the dark.
  void FinishTheBase() {
    auto* base = dynamic_cast<Room*>(TheWorld().LastRoom());
    ASSERT_NE(base, nullptr);
    // Each pass pays in what is missing at that moment, since completing one tool can open the
    // next with a new total. The lower bound of 1 keeps a deposit going in when nothing is
    // missing: 30 of 30 still pays 1. The cap of 50 turns a base that cannot be completed into a
    // failed assertion instead of an endless loop.
    for (int deposit = 0; deposit < 50 && !base->IsComplete(); ++deposit)
      base->OnTransaction(nullptr, std::max(base->TotalMax() - base->TotalCurrent(), 1), false, false);
    ASSERT_TRUE(base->IsComplete());
    ASSERT_TRUE(game.FramesUntil(5.0f, [&] { return ThePortal() != nullptr; })) << "the base's light finds the portal";
  }
  /// The outposts come out of the dark; `complete` of them are filled (each gives its key).
  void Outposts(int complete) {
    // A copy, so the loop stays valid even if a discovery changes the world's own list.
    const std::vector<DiscoveryPoint*> points = TheWorld().DiscoveryPoints;
    for (DiscoveryPoint* point : points)
      if (point->GetUnitType() == UnitType::Outpost) point->Discover();
    // Asking for more outposts than the world has fills those there are, so a test that needs an
    // exact number of keys checks the hero's count afterwards.
    for (int i = 0; i < complete && i < static_cast<int>(TheWorld().outposts.size()); ++i)
      dynamic_cast<Building*>(TheWorld().outposts[static_cast<std::size_t>(i)])->AutoComplete();
    game.Frames(2.0f);  // the keys land on the counter
  }
  /// The hero carries the age's last tool, as a player who filled it would.
  void HoldTheAgesLastTool() { hero->EvolveImmediate(LevelManager::MaxToolOfWorld); }
  /// Walks the hero into the portal with the stick.
  bool WalkIn() {
    Portal* portal = ThePortal();
    // The portal is looked up again on each check, and a missing one counts as not entered. False
    // means 30 seconds passed without contact.
    return portal && game.WalkUntil(portal->Position(), [&] { return ThePortal() && ThePortal()->interacted; }, 30.0f);
  }
  int LoadsOf(int level) const {
    const std::string line = "world of level " + std::to_string(level) + " loaded";
    int count = 0;
    // The search resumes one character after each match. The word after the number keeps levels
    // apart: looking for 2 does not match "world of level 20 loaded".
    for (std::size_t at = logs.Text().find(line); at != std::string::npos; at = logs.Text().find(line, at + 1)) ++count;
    return count;
  }
  float TimeScale() const { return game.host->GetScene().GetTime().TimeScale(); }
};

TEST_F(PortalTravel, KeysIntoThePortalThenWalkInAndTheNextAgeLoadsOnce) {
  ASSERT_NO_FATAL_FAILURE(Boot(1));
  ASSERT_NO_FATAL_FAILURE(FinishTheBase());
  Portal* portal = ThePortal();
  ASSERT_EQ(portal->RequiredKeyTotal(), 2) << "one lock per outpost, counted while they are still in the dark";
  ASSERT_NO_FATAL_FAILURE(Outposts(2));
  EXPECT_EQ(portal->RequiredKeyTotal(), 2) << "and the same once they are out";
  ASSERT_EQ(hero->PublicData()->key, 2);
  ASSERT_TRUE(portal->obstacle->ActiveSelf()) << "sealed";
  HoldTheAgesLastTool();

  ASSERT_TRUE(WalkIn()) << logs.Text();
  game.stick->Release();
  ASSERT_NE(portal->Keys(), nullptr);
  // The records change on contact, the sign and the obstacle when the icons arrive. In this gap
  // the sign reads 0/2 while the hero holds 0 and the portal's record already holds 2.
  EXPECT_EQ(portal->Keys()->Text(), "0/2") << "until the keys land";
  EXPECT_EQ(hero->PublicData()->key, 0) << "the keys leave the hero at once";
  EXPECT_EQ(portal->portalData->current, 2);
  ASSERT_TRUE(game.FramesUntil(3.0f, [&] { return !portal->obstacle->ActiveSelf(); })) << "the keys land, the way opens";
  ASSERT_TRUE(game.FramesUntil(1.0f, [&] { return portal->Travelling(); })) << "the hero inside, the clock starts";

  // The slowdown is over by the time the next age runs, so the lowest speed is gathered frame by
  // frame inside the wait: readings of 1.0, 0.4 and 0.02 leave 0.02.
  float slowest = 1.0f;
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] {
    slowest = std::min(slowest, TimeScale());
    return LevelManager::CurrentLevelIndex() == 2;
  })) << logs.Text();
  EXPECT_LT(slowest, 0.05f) << "the world slowed to a standstill, and the travel still ended";
  // The old hero went with its world, so the new one is awaited by lookup, null included. From
  // here on the portal pointer of the first age must not be used.
  ASSERT_TRUE(game.FramesUntil(5.0f, [&] { return HeroHost::Hero() && HeroHost::Hero()->IsAlive; }));
  EXPECT_TRUE(HeroHost::Hero()->insidePortal) << "the hero arrives through the portal of the new age";
  ASSERT_TRUE(game.FramesUntil(12.0f, [&] { return HeroHost::Hero()->joystickEnabled && !HeroHost::Hero()->insidePortal; }))
      << "and is handed back to the stick";
  // One more second, so that a second load or a late error would show in the log before the counts
  // are read.
  game.Frames(1.0f);
  EXPECT_EQ(LoadsOf(2), 1) << "the next age loads exactly once";
  EXPECT_NEAR(TimeScale(), 1.0f, 1e-3f);
  EXPECT_EQ(PoolManager::THIS->LiveCount(Pool::TimeClock), 0);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(PortalTravel, AnOpenPortalEnteredWithALowerToolShowsTheToolItNeedsAndStartsNothing) {
  ASSERT_NO_FATAL_FAILURE(Boot(1));
  ASSERT_NO_FATAL_FAILURE(FinishTheBase());
  ASSERT_NO_FATAL_FAILURE(Outposts(2));
  // Two of two locks are paid, so the tool is the one thing left that can hold the hero back.
  // HoldTheAgesLastTool is left out for that reason.
  ThePortal()->portalData->current = 2;  // the keys were placed on an earlier visit
  ASSERT_TRUE(WalkIn());
  game.stick->Release();
  game.Frames(1.0f);
  EXPECT_NE(ThePortal()->RequirementDisplay(), nullptr) << "the sign of the tool it needs";
  EXPECT_FALSE(ThePortal()->Travelling());
  EXPECT_EQ(PoolManager::THIS->LiveCount(Pool::TimeClock), 0);
}

TEST_F(PortalTravel, ThreeLocksAndTwoKeysShowTwoOfThreeKeepTheObstacleAndGuideToTheNextOutpost) {
  ASSERT_NO_FATAL_FAILURE(Boot(1));
  ASSERT_NO_FATAL_FAILURE(FinishTheBase());
  ASSERT_NO_FATAL_FAILURE(Outposts(2));
  // A third outpost, out in the light and still to fill.
  auto third = std::make_shared<OutpostData>();
  third->type = UnitType::Outpost;
  third->position = ThePortal()->Position() + glm::vec3(6.0f, 0.0f, 0.0f);
  // Set by hand, because Outposts has already run and will not discover this one.
  third->discovered = true;
  // The record joins the world first, then the unit is spawned from it. The portal now counts 2 +
  // 1 = 3 locks.
  TheWorld().AddUnitData(third);
  Unit* outpost = TheWorld().SpawnUnit(third);
  ASSERT_NE(outpost, nullptr);
  ASSERT_EQ(ThePortal()->RequiredKeyTotal(), 3);
  HoldTheAgesLastTool();
  ASSERT_TRUE(WalkIn());
  game.stick->Release();
  ASSERT_TRUE(game.FramesUntil(3.0f, [&] { return ThePortal()->Keys() && ThePortal()->Keys()->Text() == "2/3"; }))
      << "after the keys land";
  // Time for a wrongly opened lock or a started clock to show before both are ruled out.
  game.Frames(0.5f);
  EXPECT_TRUE(ThePortal()->obstacle->ActiveSelf());
  EXPECT_FALSE(ThePortal()->Travelling());
  EXPECT_EQ(hero->AssistTarget(), outpost) << "the hero is pointed to the outpost still to fill";
}

TEST_F(PortalTravel, LeavingMidTravelGivesTheWorldItsSpeedBackAtOnceAndTheClockGoesOnce) {
  ASSERT_NO_FATAL_FAILURE(Boot(1));
  ASSERT_NO_FATAL_FAILURE(FinishTheBase());
  ASSERT_NO_FATAL_FAILURE(Outposts(2));
  HoldTheAgesLastTool();
  ASSERT_TRUE(WalkIn());
  game.stick->Release();
  Portal* portal = ThePortal();
  // Waits until the slowdown is well under way. At full speed the check for 1.0 below would prove
  // nothing.
  ASSERT_TRUE(game.FramesUntil(4.0f, [&] { return portal->Travelling() && TimeScale() < 0.6f; }));
  // The player walks out: the travel is called off.
  portal->OnInteractionEndByOtherUnit(*hero);
  // No frame runs between the call and this check, so the speed must be restored inside the call
  // itself.
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "at once, not eased back";
  EXPECT_EQ(PoolManager::THIS->LiveCount(Pool::TimeClock), 0);
  portal->StopTimer();  // a second stop is harmless
  // Long enough for a clock that was still running to slow the world again or change the age.
  game.Frames(4.0f);
  EXPECT_EQ(LevelManager::CurrentLevelIndex(), 1) << "no age is left";
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(PortalTravel, TheKeysLandOnceHoweverManyIconsCarryThemAndAreNeverLostToASave) {
  ASSERT_NO_FATAL_FAILURE(Boot(1));
  auto* links = &TheWorld().Owner().AddComponent<CountingLinks>();
  IStructureLinks* previous = IStructureLinks::THIS;
  // The counter must be in place before the keys land. The earlier pointer goes back before the
  // host is reset, so the global does not point into a world that is gone.
  IStructureLinks::THIS = links;
  ASSERT_NO_FATAL_FAILURE(FinishTheBase());
  ASSERT_NO_FATAL_FAILURE(Outposts(2));
  // The hero has not been given the age's last tool, so the locks open but no travel starts and
  // the world stays for the checks below.
  ASSERT_TRUE(WalkIn());
  game.stick->Release();
  // Saved while the keys are in the air: every key is in one of the two records.
  SaveManagerCore::THIS->SaveAll();
  // The sum is tested, not either side, because a save may fall before or after the move: 2 + 0
  // and 0 + 2 are both right, while 0 + 0 would be lost keys.
  EXPECT_EQ(hero->PublicData()->key + ThePortal()->portalData->current, 2);
  ASSERT_TRUE(game.FramesUntil(3.0f, [&] { return !ThePortal()->obstacle->ActiveSelf(); }));
  game.Frames(1.0f);
  EXPECT_EQ(links->unlocked, 1) << "the continuation runs once, not once per icon";
  IStructureLinks::THIS = previous;

  // The game reopened from what was saved in the air.
  GameHost::Options options = FreshHostOptions(game.folder.Path());
  options.level = 1;
  std::string error;
  // The first game is closed before the second opens the same folder. The hero and links pointers
  // are dead after this.
  game.host.reset();
  ASSERT_TRUE(game.BootIntoWorld(options, error)) << error;
  // FinishTheBase is not called again: the portal has to come back from the saved base.
  ASSERT_TRUE(game.FramesUntil(5.0f, [&] { return ThePortal() != nullptr; }));
  EXPECT_EQ(HeroHost::Hero()->PublicData()->key + ThePortal()->portalData->current, 2)
      << "keys earned = keys held + keys placed";
}

TEST_F(PortalTravel, TheLastPlayableAgesPortalTellsThePlayerAndLeavesTheWorldRunning) {
  ASSERT_NO_FATAL_FAILURE(Boot(5));
  ASSERT_NO_FATAL_FAILURE(FinishTheBase());
  ASSERT_NO_FATAL_FAILURE(Outposts(2));
  HoldTheAgesLastTool();
  ASSERT_TRUE(WalkIn());
  game.stick->Release();
  ASSERT_TRUE(game.FramesUntil(3.0f, [&] { return ThePortal()->Travelling(); }));
  // The clock runs out here as in any age, but the travel ends with the level index still at 5.
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return !ThePortal()->Travelling(); }));
  game.Frames(1.0f);
  EXPECT_EQ(LevelManager::CurrentLevelIndex(), 5);
  EXPECT_TRUE(HeroHost::Hero()->IsAlive);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_TRUE(logs.Contains("the last age that can be played")) << logs.Text();
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

// Uses Boot instead of BootIntoWorld, so the game goes through its opening and not straight into a
// level.
TEST(OpeningPortal, TheCinematicsClockRunsBackFromLevelTenAndTheFirstAgeLoads) {
  engine::ScopedLogCapture logs;
  HeroHost game;
  std::string error;
  ASSERT_TRUE(game.Boot(game.Options(), error)) << error;
  GiveOpeningSequenceStandIn(*game.host);
  ASSERT_TRUE(game.FramesUntil(40.0f, [] { return LevelManager::CinematicLevel && World::THIS->OutPortal.Get(); }))
      << logs.Text();
  auto* portal = dynamic_cast<Portal*>(World::THIS->OutPortal.Get());
  ASSERT_NE(portal, nullptr);
  game.TakeStick();
  ASSERT_TRUE(game.WalkUntil(portal->Position(), [&] { return portal->interacted; }, 20.0f)) << logs.Text();
  game.stick->Release();
  ASSERT_TRUE(game.FramesUntil(1.0f, [&] { return portal->Clock() != nullptr; }));
  TimeClock* clock = portal->Clock();
  // Index 0 means no tick yet. The wait stops at the first frame with another value, so what is
  // read next is the first tick seen, not a later one of the countdown.
  ASSERT_TRUE(game.FramesUntil(2.0f, [&] { return clock->LastTickIndex() != 0; }));
  EXPECT_EQ(clock->LastTickIndex(), 10) << "it starts at level ten";
  ASSERT_TRUE(game.FramesUntil(10.0f, [] { return !LevelManager::CinematicLevel; })) << logs.Text();
  game.Frames(1.0f);
  EXPECT_EQ(LevelManager::CurrentLevelIndex(), 1);
  EXPECT_TRUE(GameManager::IsVersionKeyComplete(GameManager::CinematicVersionKey()));
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

}  // namespace

// The faults a player met in the first age, played through the booted game: what the hero shows
// when its tool evolves, how the opening scene's hero comes back from a death, a base room that
// has unlocked its age's last tool, a node beside the base room, and a camera pan cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/Follower.h"
#include "game/foundation/GameData.h"
#include "game/foundation/PoolManagerExtensions.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/ui/LevelBar.h"
#include "game/ui/ProgressBar.h"
#include "game/units/HarvestReach.h"
#include "game/units/House.h"
#include "game/units/HouseData.h"
#include "game/units/Resource.h"
#include "game/units/UnitSensor.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "game/world/ZoneChecker.h"
#include "support/HeroHost.h"

namespace {

class HeroPlay : public ::testing::Test {
 protected:
  engine::ScopedLogCapture logs;
  HeroHost game;
  Player* hero = nullptr;
  Room* base = nullptr;

  void SetUp() override { ASSERT_NO_FATAL_FAILURE(BootFirstAge()); }

  void BootFirstAge() {
    GameHost::Options options = game.Options();
    options.level = 1;
    std::string error;
    ASSERT_TRUE(game.BootIntoWorld(options, error)) << error << "\n" << logs.Text();
    ASSERT_FALSE(World::THIS->rooms.empty());
    hero = HeroHost::Hero();
    base = dynamic_cast<Room*>(World::THIS->rooms.front());
    ASSERT_NE(base, nullptr);
    game.TakeStick();
    game.Frames(0.2f);  // the zone checker's first measure
  }

  HouseData& HouseRecord() const { return *World::THIS->House->DataAs<HouseData>(); }
  /// One deposit arriving at the base room, as the icons of a transaction land.
  void DepositIntoBase(int amount) { base->OnTransaction(hero, amount, true, false); }
  /// Resource landing on the hero, as the fragments of a hit do.
  void LandOnHero(int amount) { hero->OnTransaction(nullptr, amount, true, false); }

  std::string Badge() const {
    const auto* badge = dynamic_cast<const LevelBar*>(hero->LevelBar());
    return badge && badge->levelTMP ? badge->levelTMP->GetText() : "(no badge)";
  }
  std::string Label() const {
    const auto* bar = dynamic_cast<const ProgressBar*>(hero->ProgressBar());
    return bar && bar->labelTMP ? bar->labelTMP->GetText() : "(no bar)";
  }
  bool InteractingWith(const Unit& unit) const { return hero->CurrentInteractedUnit.Get() == &unit; }
  /// The node standing in the base room's ring (its footprint touches the room's).
  Unit* NodeAtTheBase() const {
    for (Unit* node : World::THIS->resources)
      if (FlatDistance(node->Position(), base->Position()) < 4.0f && hero->CanDominate(*node)) return node;
    return nullptr;
  }
};

TEST_F(HeroPlay, AnEvolutionPutsTheNewToolsModelBadgeAndLabelOnTheHeroAtTheEndOfItsCeremony) {
  ASSERT_EQ(hero->GetToolType(), ToolType::Tool1);
  ASSERT_EQ(hero->LastPoolKey(), PoolManagerExtensions::Parse2PoolKey(ToolType::Tool1));
  EXPECT_EQ(Badge(), "1");
  EXPECT_EQ(Label(), "0/8");

  // The base room takes the first tool's requirement and unlocks the second; a full load evolves.
  DepositIntoBase(base->TotalMax());
  ASSERT_EQ(HouseRecord().maxToolTypeUnlocked, ToolType::Tool2);
  LandOnHero(8);
  ASSERT_EQ(hero->GetToolType(), ToolType::Tool2);
  EXPECT_TRUE(hero->evolving) << "the ceremony plays";
  EXPECT_EQ(Badge(), "1") << "the old tool shows while it charges";

  ASSERT_TRUE(game.FramesUntil(3.0f, [&] {
    return !hero->evolving && hero->UnitModelObject.Get() != nullptr &&
           hero->LastPoolKey() == PoolManagerExtensions::Parse2PoolKey(ToolType::Tool2);
  })) << "the new model arrives with the reveal";
  EXPECT_EQ(hero->LastPoolKey(), PoolManagerExtensions::Parse2PoolKey(ToolType::Tool2)) << "the hero carries the new tool";
  EXPECT_EQ(Badge(), "2");
  EXPECT_EQ(Label(), "8/17") << "the second tool holds 9 more";
  game.Frames(1.0f);
  EXPECT_EQ(Badge(), "2") << "and keeps showing it";
  EXPECT_TRUE(hero->IsAlive);
}

TEST_F(HeroPlay, ARoomAtItsAgesLastToolTakesNothingMoreAndUnlocksNothingBeyondIt) {
  ASSERT_EQ(LevelManager::MaxToolOfWorld, ToolType::Tool5);
  for (int unlocked = 1; unlocked <= 4; ++unlocked) DepositIntoBase(base->TotalMax());
  ASSERT_EQ(HouseRecord().maxToolTypeUnlocked, ToolType::Tool5);
  ASSERT_TRUE(base->IsComplete());

  // Another requirement's worth landing on the complete room (icons still in flight) unlocks no
  // tool past the age's last, and the house itself refuses to.
  DepositIntoBase(base->TotalMax());
  EXPECT_EQ(HouseRecord().maxToolTypeUnlocked, ToolType::Tool5);
  EXPECT_FALSE(House::UnlockNextTool());
  EXPECT_EQ(HouseRecord().maxToolTypeUnlocked, ToolType::Tool5);

  // Played again from the save, the hero walks into the complete room with a load: it keeps it.
  game.host->Saves().SaveAll();
  game.host.reset();
  ASSERT_NO_FATAL_FAILURE(BootFirstAge());
  ASSERT_TRUE(base->IsComplete()) << "the save kept the unlocked tools";
  LandOnHero(5);
  const int before = base->roomData->current;
  ASSERT_TRUE(game.WalkUntil(base->Position(), [&] { return FlatDistance(hero->Position(), base->Position()) < 2.0f; }, 20.0f));
  game.Frames(3.0f);
  EXPECT_EQ(hero->CurrentAmount(), 5) << "the room took some of the load";
  EXPECT_EQ(base->roomData->current, before);
  EXPECT_EQ(HouseRecord().maxToolTypeUnlocked, ToolType::Tool5);
}

TEST_F(HeroPlay, AtTheNodeBesideTheBaseTheHeroDepositsThenHarvestsAgainAndItsReachIsShown) {
  Unit* node = NodeAtTheBase();
  ASSERT_NE(node, nullptr) << "the first age has a node in the base room's ring";
  const auto* reach = hero->Owner().GetComponentInChildren<HarvestReach>();
  ASSERT_NE(reach, nullptr) << "the hero shows its reach";
  ASSERT_NE(reach->ring.Get(), nullptr);
  EXPECT_FALSE(reach->ring->ActiveSelf()) << "nothing to harvest yet";

  ASSERT_TRUE(game.WalkUntil(node->Position(), [&] { return FlatDistance(hero->Position(), node->Position()) < 1.2f; }, 20.0f));
  ASSERT_TRUE(game.FramesUntil(1.0f, [&] { return InteractingWith(*node); }));
  game.Frames(0.1f);
  EXPECT_EQ(reach->Marked(), node) << "the ring marks the node the hero swings at";
  EXPECT_TRUE(reach->ring->ActiveInHierarchy());
  EXPECT_LT(FlatDistance(reach->ring->GetTransform().Position(), node->Position()), 0.01f);

  // A full load, then the rooms show and the hero, standing still, empties it into the room.
  ASSERT_TRUE(game.FramesUntil(60.0f, [&] { return hero->IsCapacityFull(); })) << hero->CurrentAmount();
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return InteractingWith(*base); })) << "the full hero turns to the room";
  game.Frames(0.1f);
  EXPECT_EQ(reach->Marked(), nullptr) << "no ring while depositing";
  EXPECT_FALSE(reach->ring->ActiveSelf());
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return hero->CurrentAmount() == 0; }));

  // Empty, it takes the node its sensor puts first and gains from it again.
  EXPECT_TRUE(game.FramesUntil(10.0f, [&] { return hero->CurrentAmount() > 0; }))
      << "the hero stood at " << (hero->CurrentInteractedUnit.Get() == base ? "the room" : "something else")
      << " for ten seconds and gained nothing";
  EXPECT_TRUE(InteractingWith(*node));
  EXPECT_EQ(reach->Marked(), node);

  // Full again, with the room already in reach, it turns to the room rather than standing idle.
  ASSERT_TRUE(game.FramesUntil(60.0f, [&] { return hero->IsCapacityFull(); })) << hero->CurrentAmount();
  EXPECT_TRUE(game.FramesUntil(1.0f, [&] { return InteractingWith(*base); })) << "the full hero stands idle";
  EXPECT_TRUE(game.FramesUntil(10.0f, [&] { return hero->CurrentAmount() < hero->CumulativeCapacity(); }))
      << "and deposits";
}

TEST_F(HeroPlay, TheHerosBarsStayOverItsHeadWhileItSwings) {
  Unit* node = NodeAtTheBase();
  ASSERT_NE(node, nullptr);
  const auto* bar = dynamic_cast<const ProgressBar*>(hero->ProgressBar());
  ASSERT_NE(bar, nullptr);
  const auto overHead = [&] { return bar->GetTransform().Position() - hero->Position(); };
  const glm::vec3 standing = overHead();
  EXPECT_GT(standing.y, 1.0f) << "the bar floats above the hero";

  ASSERT_TRUE(game.WalkUntil(node->Position(), [&] { return InteractingWith(*node); }, 20.0f));
  // Swings at the node: the attack motion tilts the model far forward and back.
  float drift = 0.0f;
  game.FramesUntil(4.0f, [&] {
    drift = std::max(drift, glm::length(overHead() - standing));
    return false;
  });
  EXPECT_LT(drift, 0.05f) << "the bar swings with the tool";
  EXPECT_GT(hero->CurrentAmount(), 0) << "the hero was harvesting";
}

TEST_F(HeroPlay, StoppingACameraPanMidwayGivesTheGameItsSpeedBack) {
  Follower* follower = CameraManager::THIS->camFollower.Get();
  ASSERT_NE(follower, nullptr);
  engine::Time& time = game.host->GetScene().GetTime();
  follower->Pan2Target(base->GetTransform(), {}, 2.2f, 0.0f, {}, {});
  game.Frames(1.0f);
  ASSERT_LT(time.TimeScale(), 0.5f) << "the game slows while the camera pans";
  follower->StopPan();
  EXPECT_TRUE(game.FramesUntil(2.0f, [&] { return time.TimeScale() > 0.99f; })) << "still at " << time.TimeScale();
  game.Frames(3.0f);
  EXPECT_GT(time.TimeScale(), 0.99f);
}

TEST_F(HeroPlay, AMoveFromAnItemCellOutsideTheInventoryIsLoggedAndTheGamePlaysOn) {
  SavedMetaInventoryData& inventory = hero->User().InventoryData();
  EXPECT_EQ(inventory.Transaction(0, false, 1000, true, true), MetaTransactionResult::Failed);
  EXPECT_EQ(inventory.LevelUp(-1, true, 1), MetaTransactionResult::Failed);
  EXPECT_TRUE(inventory.Get(1000, false).IsEmpty());
  EXPECT_TRUE(logs.Contains("no equipment cell 1000"));
  game.Frames(0.5f);
  EXPECT_TRUE(hero->IsAlive);
}

// The opening scene: a fresh data folder plays it first.
TEST(OpeningScene, AHeroKilledInTheOpeningSceneComesBackAsItself) {
  engine::ScopedLogCapture logs;
  HeroHost game;
  std::string error;
  ASSERT_TRUE(game.Boot(game.Options(), error)) << error;
  GiveOpeningSequenceStandIn(*game.host);
  ASSERT_TRUE(game.FramesUntil(40.0f, [] { return HeroHost::Hero() && HeroHost::Hero()->IsAlive && LevelManager::CinematicLevel; }))
      << "a first launch plays the opening scene";
  Player* hero = HeroHost::Hero();
  ASSERT_EQ(hero->GetToolType(), ToolType::ToolSaber);
  const PlayerData* cinematic = hero->PublicData();
  const glm::vec3 spot = game.host->Data().saberPlayerData.position;
  const std::shared_ptr<PlayerData> saved = game.host->Saves().SaveData->playerData;
  ASSERT_NE(saved.get(), cinematic) << "the opening scene's hero is not the save's";
  const glm::vec3 savedSpot = saved->position;
  const ToolType savedTool = saved->toolType;

  hero->OnTakeDamage(nullptr, hero->CurrentHealth(), hero->CurrentHealth());
  ASSERT_FALSE(hero->IsAlive);
  ASSERT_TRUE(game.FramesUntil(3.0f, [&] { return hero->IsAlive; })) << "the hero comes back";

  EXPECT_EQ(hero->PublicData(), cinematic) << "bound to its own record again";
  EXPECT_EQ(hero->GetToolType(), ToolType::ToolSaber);
  EXPECT_FLOAT_EQ(hero->MaxHealth(), 500.0f);
  EXPECT_FLOAT_EQ(hero->CurrentHealth(), 500.0f);
  EXPECT_LT(FlatDistance(hero->Position(), spot), 0.5f) << "where the opening scene places it";
  game.Frames(2.0f);
  EXPECT_FALSE(hero->TakingZoneDamage()) << "the saber is never hurt by the dark";
  EXPECT_TRUE(hero->IsAlive);
  EXPECT_TRUE(LevelManager::CinematicLevel);
  EXPECT_EQ(saved->position, savedSpot) << "the player's saved spot is left alone";
  EXPECT_EQ(saved->toolType, savedTool);
}

}  // namespace

// Rival evolvers and animals in the assembled game: the hero meets them in the first age, fights
// them, chases them, and what they leave behind reaches the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/foundation/DVR.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/ui/EnvironmentCustomizer.h"
#include "engine/render/MeshRenderer.h"
#include "game/units/Chester.h"
#include "game/units/Creature.h"
#include "game/units/CreatureAnimator.h"
#include "game/units/Enemy.h"
#include "game/units/Player.h"
#include "game/world/World.h"
#include "support/HeroHost.h"

namespace {

// Reads the live save record on each call, so a test can take the count before and after an event.
// Needs a booted game.
int MetaCoins() { return SaveManagerCore::THIS->SaveData->globalPlayerData->GetMetaCoinCount(); }

// Every test starts in the first age with the stick in the test's hands, and spawns its own rivals
// at chosen distances from the hero.
class Rivals : public ::testing::Test {
 protected:
  engine::ScopedLogCapture logs;
  HeroHost game;

  // If the boot fails here, the test body is skipped, so the tests can take the hero and the world
  // as given.
  void SetUp() override {
    std::string error;
    GameHost::Options options = game.Options();
    options.level = 1;
    ASSERT_TRUE(game.BootIntoWorld(options, error)) << error << "\n" << logs.Text();
    game.TakeStick();
    game.Frames(0.5f);
  }
  void TearDown() override {
    // Back to 100 percent, where drop counts are unchanged, so a percentage set by one test does
    // not reach the next.
    DVR::Store().Deliver(DVR::kPickableDrop, std::int64_t{100});
    EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
  }

  Player& Hero() { return *HeroHost::Hero(); }
  /// A point `distance` in front of the hero, toward the open ground north of the base.
  glm::vec3 AheadOfHero(float distance) { return Hero().FlatPosition() + glm::vec3(0.0f, 0.0f, distance); }

  // The record is marked as discovered and added to the world before the unit is spawned from it.
  // EXPECT is used since ASSERT cannot stand in a function that returns a value.
  Enemy& SpawnEnemy(ToolType tool, glm::vec3 at, int carried = 0) {
    auto record = std::make_shared<EnemyData>(tool, glm::vec2(at.x, at.z), carried, at, false, 0.0f);
    record->Discover();
    World::THIS->AddUnitData(record);
    Unit* unit = World::THIS->SpawnUnit(record);
    EXPECT_NE(dynamic_cast<Enemy*>(unit), nullptr);
    return *dynamic_cast<Enemy*>(unit);
  }
  // Capacity and hit points come from the type's own row, so the creature starts with a full load
  // and full health.
  Creature& SpawnCreature(CreatureType type, glm::vec3 at) {
    const auto& row = GameDataExtensions::CreatureBaseData(type);
    auto record = std::make_shared<CreatureData>(type, glm::vec2(at.x, at.z), row.capacity, at, true,
                                                 static_cast<float>(row.hp));
    World::THIS->AddUnitData(record);
    Unit* unit = World::THIS->SpawnUnit(record);
    EXPECT_NE(dynamic_cast<Creature*>(unit), nullptr);
    return *dynamic_cast<Creature*>(unit);
  }
};

TEST_F(Rivals, TheHeroKillsAnEnemyOnceWhichPaysGemsCountsTheKillAndRaisesTheEnemyDamage) {
  Enemy& enemy = SpawnEnemy(ToolType::Tool1, AheadOfHero(1.2f));
  // The kill may take the unit away, so it is asked for through a handle afterwards. The record's
  // disappearance from the world is what marks the death.
  const engine::Handle<Enemy> handle(&enemy);
  const UnitData* record = enemy.SavedData().get();
  EXPECT_FLOAT_EQ(enemy.CurrentHealth(), static_cast<float>(GameDataExtensions::EnemyBaseData(ToolType::Tool1).Health()));
  const int gems = MetaCoins();
  const int kills = World::THIS->SavedData()->killNum;
  bool heroHurt = false;
  ASSERT_TRUE(game.FramesUntil(30.0f, [&] {
    // Once set it stays set, so a wound still counts if the hero has healed by the time the enemy
    // falls.
    heroHurt = heroHurt || Hero().CurrentHealth() < Hero().MaxHealth();
    return !HeroHost::Recorded(record);
  })) << "the enemy falls to the hero's blows";
  EXPECT_TRUE(heroHurt) << "the enemy fought back";
  // Passes both when the unit is gone and when it still exists but is out of play.
  EXPECT_FALSE(handle.Get() && handle->InPlay());
  EXPECT_EQ(World::THIS->SavedData()->killNum, kills + 1);
  EXPECT_FLOAT_EQ(Hero().PublicData()->segmentEnemyDamage, 1.1f);
  // Leaves time for the gems to land, and for a second payment to show if there were one.
  game.Frames(4.0f);
  EXPECT_EQ(MetaCoins(), gems + GameDataExtensions::EnemyBaseData(ToolType::Tool1).yield) << "the gems land once";
}

TEST_F(Rivals, TheEnemyDamageFactorStaysAtItsTopAfterAKillAndFallsAfterTheHeroIsKilledByAnEnemy) {
  Hero().PublicData()->segmentEnemyDamage = 3.0f;
  Enemy& first = SpawnEnemy(ToolType::Tool1, AheadOfHero(1.2f));
  const UnitData* record = first.SavedData().get();
  // Either side may win this fight, so the wait ends on both outcomes and the factor is checked
  // just when the hero survived.
  ASSERT_TRUE(game.FramesUntil(30.0f, [&] { return !HeroHost::Recorded(record) || !Hero().IsAlive; }));
  if (Hero().IsAlive) {
    EXPECT_FLOAT_EQ(Hero().PublicData()->segmentEnemyDamage, 3.0f);
  }
  // An enemy at three times its damage against a hero with one hit point left.
  ASSERT_TRUE(game.FramesUntil(5.0f, [&] { return Hero().IsAlive; }));
  // Read again here, as losing the first fight may already have lowered it. From 3.0 the next
  // death must give 2.9, from 2.9 it must give 2.8.
  const float before = Hero().PublicData()->segmentEnemyDamage;
  // Half a hit point, so that the first blow that lands is enough.
  Hero().PublicData()->hp = 0.5f;
  SpawnEnemy(ToolType::Tool5, AheadOfHero(1.2f));
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return !Hero().IsAlive; })) << "the enemy kills the hero";
  EXPECT_NEAR(Hero().PublicData()->segmentEnemyDamage, before - 0.1f, 1e-5f);
}

TEST_F(Rivals, AnEnemyCarryingMoreThanHalfItsLoadLeavesResourcesAlone) {
  // Tool3 carries 10: 5 still harvests, 6 ignores the node.
  ASSERT_EQ(GameDataExtensions::EnemyBaseData(ToolType::Tool3).capacity, 10);
  Unit* node = World::THIS->GetFirstResource();
  ASSERT_NE(node, nullptr);
  // A load of 5 out of 10 is exactly half, and the limit is more than half, so the node is still
  // worth harvesting.
  Enemy& enemy = SpawnEnemy(ToolType::Tool3, node->FlatPosition() + glm::vec3(5.0f, 0.0f, 0.0f), 5);
  EXPECT_FALSE(enemy.ShouldSkipInteraction(node));
  // Written straight into the record, which moves the load over the limit without a harvest. It
  // stays at 6 for the check on the hero below.
  enemy.EvolverRecord()->current = 6;
  EXPECT_TRUE(enemy.ShouldSkipInteraction(node));
  EXPECT_FALSE(enemy.ShouldSkipInteraction(&Hero())) << "the hero is always fought";
}

TEST_F(Rivals, DropsFollowTheRemoteDropPercentage) {
  struct Case {
    std::int64_t percent;
    int enemy;
    int creatureWithTwo;
  };
  // At 100 percent the counts stay as given. A creature's 2 scales to 3 at 150 and to 1 at 50. An
  // enemy starts from 0, which no multiplication would raise, yet gets 5 at 150 and stays at 0 at
  // 50.
  for (const Case c : {Case{100, 0, 2}, Case{150, 5, 3}, Case{50, 0, 1}}) {
    DVR::Store().Deliver(DVR::kPickableDrop, c.percent);
    EXPECT_EQ(Creature::PickableCountAfterDVR(0, 0), c.enemy) << c.percent;
    EXPECT_EQ(Creature::PickableCountAfterDVR(2, 1), c.creatureWithTwo) << c.percent;
  }
  // And in play: an enemy killed at 150 % leaves five goods of the age.
  DVR::Store().Deliver(DVR::kPickableDrop, std::int64_t{150});
  const int before = HeroHost::CountOf(UnitType::Pickable);
  const int kills = World::THIS->SavedData()->killNum;
  Enemy& enemy = SpawnEnemy(ToolType::Tool1, AheadOfHero(6.0f));
  // Two lethal blows in one frame: it dies, pays and counts once.
  enemy.OnTakeDamage(&Hero(), 100.0f, 100.0f);
  // No frame runs between the two blows, so the enemy's own state has to stop the second death,
  // not its removal from the world.
  enemy.OnGetHitByOtherUnit(Hero(), 100.0f, 100.0f, enemy.Position());
  EXPECT_EQ(HeroHost::CountOf(UnitType::Pickable), before + 5);
  EXPECT_EQ(World::THIS->SavedData()->killNum, kills + 1);
}

TEST_F(Rivals, TheCreatureCapacityStepOfTheFirstToolReadsNoRowBeforeIt) {
  const auto capacity = [](ToolType t) { return GameDataExtensions::ToolBaseData(t).baseCapacity; };
  EXPECT_EQ(Creature::Cap(ToolType::Tool1), capacity(ToolType::Tool1));
  // A tool's step adds a fifth of the previous tool's base capacity, cut to a whole number: a
  // previous 12 would add 2, not 2.4. The first tool has no previous one, so its capacity is the
  // base alone.
  EXPECT_EQ(Creature::Cap(ToolType::Tool3), capacity(ToolType::Tool3) + static_cast<int>(0.2 * capacity(ToolType::Tool2)));
}

TEST_F(Rivals, ACreatureDrainedToNothingDiesWithoutAHitAndPaysTheHeroOnce) {
  Creature& creature = SpawnCreature(CreatureType::Creature3, AheadOfHero(6.0f));
  const UnitData* record = creature.SavedData().get();
  // Taken while the creature is alive, because the expected drops are worked out after its death.
  const auto& row = creature.Row();
  const int pickables = HeroHost::CountOf(UnitType::Pickable);
  const int carried = Hero().CurrentAmount();
  // The interface drains it (no killer), and a blow lands in the same frame.
  creature.OnTransactionUI(-creature.CurrentAmount());
  creature.OnGetHitByOtherUnit(Hero(), 100.0f, 100.0f, creature.Position());
  // A further drain on a creature that is already dead. Neither this nor the blow before it may
  // add drops or fragments.
  creature.OnTransactionUI(-5);
  EXPECT_FALSE(HeroHost::Recorded(record));
  EXPECT_FALSE(creature.InPlay());
  EXPECT_EQ(HeroHost::CountOf(UnitType::Pickable), pickables + Creature::PickableCountAfterDVR(row.pickableCount, 1));
  game.Frames(5.0f);
  // The hero's capacity limits the gain: with 8 carried, 5 fragments and room for 10, the result
  // is 10, not 13.
  EXPECT_EQ(Hero().CurrentAmount(), std::min(carried + row.fragmentCount, Hero().CumulativeCapacity()))
      << "the fragments of a drain without a killer land on the hero, once";
}

TEST_F(Rivals, ACreatureFleesTheHeroAlongTheShoreAndStaysOnTheIsland) {
  const float radius = EnvironmentCustomizer::Radius();
  const glm::vec3 shore(0.0f, 0.0f, radius - 1.5f);
  // Hero, creature and island centre lie on one line, the hero at radius - 4 and the creature at
  // radius - 1.5. Straight away from the hero is therefore straight out to sea.
  Hero().SetPosition(shore - glm::vec3(0.0f, 0.0f, 2.5f));
  Creature& creature = SpawnCreature(CreatureType::Creature1, shore);
  ASSERT_TRUE(game.FramesUntil(2.0f, [&] { return !creature.ShouldWalk(); })) << "it notices the hero";
  game.Frames(0.2f);
  // Away from the hero is straight off the island here: it runs along the shore instead.
  const glm::vec2 heading = glm::normalize(creature.TargetDirection());
  const glm::vec2 outward = glm::normalize(creature.PositionXZ());
  // Both vectors have length 1, so a product under 0.5 means more than 60 degrees between them.
  // The absolute value also rules out running inland, back at the hero.
  EXPECT_LT(std::fabs(glm::dot(heading, outward)), 0.5f);
  // The length of the target direction carries the speed, so anything above the walking speed is a
  // run.
  EXPECT_GT(glm::length(creature.TargetDirection()), creature.Row().walkSpeed) << "it runs";
  ASSERT_TRUE(game.FramesUntil(1.0f, [&] { return creature.UnitModelObject.Get() != nullptr; })) << "its model shows";
  const auto* animator = creature.UnitModelObject.Get()->GetComponent<CreatureAnimator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->State(), "Run");
  // 90 steps of a thirtieth of a second make 3 seconds. Checking after each step catches a
  // creature that leaves the island briefly and returns.
  for (int i = 0; i < 90; ++i) {
    game.Frames(1.0f / 30.0f);
    ASSERT_LE(glm::length(creature.PositionXZ()), radius - 0.5f + 1e-3f);
  }
}

TEST_F(Rivals, TheHeroCatchesACreatureKillsItAndItsResourcesLandOnTheHero) {
  // The chase leaves the light: the saber's bearer takes no harm from the dark.
  Hero().EvolveImmediate(ToolType::ToolSaber);
  Creature& creature = SpawnCreature(CreatureType::Creature1, AheadOfHero(3.0f));
  const UnitData* record = creature.SavedData().get();
  const int carried = Hero().CurrentAmount();
  const engine::Handle<Creature> prey(&creature);
  // The condition also steers: each check turns the stick toward where the prey is now. The record
  // is tested first, so the handle is not followed once the creature is dead.
  ASSERT_TRUE(game.FramesUntil(40.0f, [&] {
    if (!HeroHost::Recorded(record)) return true;
    const glm::vec2 toward = prey->PositionXZ() - Hero().PositionXZ();
    // Within 0.6 the hero stands and strikes. Stopping there also keeps a vector of almost no
    // length out of normalize.
    if (glm::length(toward) > 0.6f) game.stick->Hold(glm::normalize(toward)); else game.stick->Release();
    return false;
  })) << "the hero runs the creature down";
  game.stick->Release();
  game.Frames(5.0f);
  EXPECT_GT(Hero().CurrentAmount(), carried);
}

TEST_F(Rivals, AChestCarrierWaitsForAStillHeroFollowsOneWalkingOffAndHoldsAHundredAtMost) {
  auto record = std::make_shared<ChesterData>(AheadOfHero(6.0f), 0);
  World::THIS->AddUnitData(record);
  auto* chester = dynamic_cast<Chester*>(World::THIS->SpawnUnit(record));
  ASSERT_NE(chester, nullptr);
  EXPECT_TRUE(chester->ReceiverMode());
  // In view it wears the content's chester model; culled, the model goes, and it comes back.
  ASSERT_NE(chester->UnitModelObject.Get(), nullptr) << "the chester has a model";
  EXPECT_NE(chester->UnitModelObject->GetComponentInChildren<engine::MeshRenderer>(), nullptr);
  EXPECT_NE(chester->ProgressBar(), nullptr) << "with its bar";
  // Kept to compare with after the culling. The body is switched off and detached, not destroyed,
  // so the pointer can still be read.
  engine::GameObject* body = chester->UnitModelObject.Get();
  chester->OnUnitCulled();
  EXPECT_EQ(chester->UnitModelObject.Get(), nullptr);
  EXPECT_FALSE(body->ActiveSelf());
  chester->OnUnitDeculled();
  EXPECT_EQ(chester->UnitModelObject.Get(), body) << "the same body, shown again";
  EXPECT_TRUE(body->ActiveSelf());
  const glm::vec3 from = chester->Position();
  // A hero standing still (or coming toward it) is waited for; one walking off is followed.
  game.Frames(1.0f);
  EXPECT_LT(FlatDistance(chester->Position(), from), 0.05f);
  // The chester stands 6 ahead along z, so a walk along x takes the hero away from it: 3 to the
  // side makes the distance about 6.7.
  game.stick->Hold({1.0f, 0.0f});
  game.Frames(1.5f);
  game.stick->Release();
  EXPECT_GT(FlatDistance(chester->Position(), from), 0.5f) << "it follows the hero";
  chester->OnTransactionUI(150);
  // The chester was created with a load of 0, so 150 put in must be cut at the capacity.
  EXPECT_EQ(chester->LoadedCapacity(), Chester::kCapacity) << "it holds 100 at most";
}

}  // namespace

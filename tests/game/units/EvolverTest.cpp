/*
 * Checks how a tool-carrying unit fills, evolves, hits and deploys, using a small tool table. A
 * test makes an evolver with a type, tool and load, drives it through OnTransaction, the unit
 * sensor or the tool's animation, then reads its state and the counters of the test doubles.
 * Shared limits decide the results: worldLinks.minTool is where the capacity sum starts and
 * links.maxUnlocked is where evolution stops. Tests that need a full load to stay at Tool5 lower
 * that second limit first.
 */
#include "game/units/ToolMotions.h"
#include "tests/game/units/CharacterFixture.h"

namespace {

class EvolverTest : public CharacterFixture {
 protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    // The world of the example: tools 3, 4 and 5 hold 10, 12 and 15.
    worldLinks.minTool = ToolType::Tool4;  // value 3
    SetCapacity(ToolType::Tool4, 10);
    SetCapacity(ToolType::Tool5, 12);
    SetCapacity(ToolType::Tool6, 15);
    // Tool5 can still evolve once and Tool6 is the end. The cumulative capacities are 22 at Tool5
    // (10 + 12) and 37 at Tool6 (10 + 12 + 15).
    links.maxUnlocked = ToolType::Tool6;
  }
};

// Capacity ranges include both ends, while required ranges leave the end out, so Tool4 to Tool6
// sums three capacities but just two requirements. A reversed range gives 0 in both.
TEST_F(EvolverTest, SumsOverTheToolTable) {
  struct Case {
    const char* name;
    int value;
    int expected;
  };
  const Case cases[] = {
      {"capacity 3..3", Evolver::CapacityInBetween(ToolType::Tool4, ToolType::Tool4), 10},
      {"capacity 3..4", Evolver::CapacityInBetween(ToolType::Tool4, ToolType::Tool5), 22},
      {"capacity 3..5", Evolver::CapacityInBetween(ToolType::Tool4, ToolType::Tool6), 37},
      {"capacity reversed", Evolver::CapacityInBetween(ToolType::Tool6, ToolType::Tool4), 0},
      {"overall until 1", Evolver::OverallCapacityUntil(ToolType::Tool2), 20},  // default rows hold 10
      {"required 3..4 (end excluded)", Evolver::RequiredInBetween(ToolType::Tool4, ToolType::Tool6), 200},
      {"required empty", Evolver::RequiredInBetween(ToolType::Tool4, ToolType::Tool4), 0},
      {"required reversed", Evolver::RequiredInBetween(ToolType::Tool6, ToolType::Tool4), 0},
      {"in world at 4", Evolver::CumulativeCapacityInWorld(ToolType::Tool5), 22},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST_F(EvolverTest, ReachingTheCumulativeCapacityEvolvesAndTheLoadKeepsCounting) {
  TestEvolver& worker = MakeEvolver(UnitType::Minion, ToolType::Tool5, 0);
  EXPECT_EQ(worker.CumulativeCapacity(), 22);
  // 21 is one short of Tool5's 22. The single unit that follows makes the load equal to the
  // capacity, which is already enough to evolve.
  worker.OnTransaction(nullptr, 21, true, false);
  EXPECT_EQ(worker.GetToolType(), ToolType::Tool5);
  worker.OnTransaction(nullptr, 1, true, false);
  EXPECT_EQ(worker.GetToolType(), ToolType::Tool6);
  EXPECT_EQ(worker.CumulativeCapacity(), 37);
  EXPECT_EQ(worker.CurrentAmount(), 22) << "the load counts toward the next evolution";
  EXPECT_EQ(worker.reached, 1);
  EXPECT_EQ(worker.GetDominationLevel(), 5);
  ASSERT_NE(worker.UnitModelObject.Get(), nullptr);
  EXPECT_EQ(worker.LastPoolKey(), Pool::Tool6) << "a worker shows its new tool at once";
}

TEST_F(EvolverTest, AtTheUnlockedLimitAFullLoadEndsTheHarvestAndSpinsTheTool) {
  TestEvolver& worker = MakeEvolver(UnitType::Minion, ToolType::Tool6, 30);
  TestTarget& node = MakeTarget(UnitType::Resource, {1, 0, 0});
  // An interaction must be running before the load fills up, or the check that it has ended would
  // pass for nothing.
  worker.unitSensor->OnUnitEnter(node);
  ASSERT_EQ(worker.CurrentInteractedUnit.Get(), &node);
  // If the spawn tween were still running, the IsTweening check at the end would pass even when
  // the full load starts no spin.
  Frames(30);  // let the spawn spin finish
  // There is room for 37 - 30 = 7, so 3 of the 10 are dropped.
  worker.OnTransaction(nullptr, 10, true, false);
  EXPECT_EQ(worker.GetToolType(), ToolType::Tool6);
  EXPECT_EQ(worker.CurrentAmount(), 37);
  EXPECT_EQ(worker.full, 1);
  EXPECT_TRUE(worker.CurrentInteractedUnit.IsNull());
  EXPECT_EQ(node.ends, 1);
  engine::GameObject* model = worker.tool->umt.Get();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(scene.Tweens().IsTweening(&model->GetTransform())) << "the tool spins once";
  EXPECT_TRUE(worker.CullPositiveTransition(true, nullptr)) << "a full evolver refuses more";
}

TEST_F(EvolverTest, ReceiveRuleCutsOrdinaryAmountsButNeverRewardedOnes) {
  struct Case {
    const char* name;
    int current;
    int amount;
    bool rv;
    int expectedCurrent;
    int counted;  // mission progress
  };
  // The hero at Tool5 (capacity 22) with Tool5 unlocked, so nothing evolves.
  const Case cases[] = {
      {"full, ordinary: nothing", 22, 5, false, 22, 0},
      {"full, rewarded: added in full", 22, 5, true, 27, 5},
      {"nearly full, ordinary: cut", 20, 5, false, 22, 2},
      {"room enough", 3, 5, false, 8, 5},
      {"deploying", 10, -4, false, 6, 0},
  };
  links.maxUnlocked = ToolType::Tool5;
  for (const Case& c : cases) {
    // The count lives in the shared links, not in the hero, so without this reset one case would
    // add to the next. It follows what was really added: at 20 of 22, an offer of 5 counts as 2.
    links.collected = 0;
    TestEvolver& hero = MakeEvolver(UnitType::Player, ToolType::Tool5, c.current);
    hero.OnTransaction(nullptr, c.amount, false, c.rv);  // no sender: never dereferenced
    EXPECT_EQ(hero.CurrentAmount(), c.expectedCurrent) << c.name;
    EXPECT_EQ(links.collected, c.counted) << c.name;
    EXPECT_EQ(hero.deploys, c.amount < 0 ? 1 : 0) << c.name;
    EXPECT_EQ(hero.GetToolType(), ToolType::Tool5) << c.name;
  }
}

TEST_F(EvolverTest, EmptyingCallsTheEmptyHookAndTheDeadReceiveNothing) {
  TestEvolver& worker = MakeEvolver(UnitType::Minion, ToolType::Tool5, 4);
  worker.OnTransaction(nullptr, -4, true, false);
  EXPECT_EQ(worker.empties, 1);
  EXPECT_EQ(worker.deploys, 1);
  worker.Kill(nullptr);
  worker.OnTransaction(nullptr, 5, true, false);
  // A rewarded amount gets past the capacity limit, but not past death.
  worker.OnTransaction(nullptr, 5, false, true);
  EXPECT_EQ(worker.CurrentAmount(), 0);
}

TEST_F(EvolverTest, HitRateDrivesTheToolExceptInFever) {
  struct Case {
    SpecialType form;
    float hitRate;
    float speed;
  };
  // Fever holds the speed at 1.25. It is tried with a rate above that and one below, so taking the
  // larger or the smaller of the two would fail one of the cases.
  for (const Case c : {Case{SpecialType::None, 2.0f, 2.0f}, Case{SpecialType::Powerful, 0.5f, 0.5f},
                       Case{SpecialType::Fever, 3.0f, 1.25f}, Case{SpecialType::Fever, 0.5f, 1.25f}}) {
    TestEvolver& hero = MakeEvolver(UnitType::Player, ToolType::Tool5, 0);
    hero.hitRate = c.hitRate;
    hero.EvolverRecord()->GoInSpecialForm(c.form, 10);
    hero.OnHitRateParameterChanged();
    EXPECT_FLOAT_EQ(hero.tool->AnimationSpeed(), c.speed) << EnumName(c.form) << " " << c.hitRate;
  }
}

TEST_F(EvolverTest, PowerfulFormHoldsOneToolsCapacityAndSitsAtBothLimits) {
  TestEvolver& hero = MakeEvolver(UnitType::Player, ToolType::Tool5, 0);
  hero.EvolverRecord()->GoInSpecialForm(SpecialType::Powerful, 30);
  // The form counts Tool5's own 12 and drops Tool4's 10. Leaving it brings back 22 and, as Tool6
  // is unlocked, room to evolve.
  EXPECT_EQ(hero.CumulativeCapacity(), 12);
  EXPECT_TRUE(hero.IsToolAtMaxLevel());
  EXPECT_TRUE(hero.IsToolAtMinLevel());
  hero.EvolverRecord()->GoOutSpecialForm();
  EXPECT_EQ(hero.CumulativeCapacity(), 22);
  EXPECT_FALSE(hero.IsToolAtMaxLevel());
}

TEST_F(EvolverTest, TheAttackMotionsTriggerLandsOneHitPerCycleAndDeployingHitsNothing) {
  TestEvolver& worker = MakeEvolver(UnitType::Minion, ToolType::Tool5, 0);
  TestTarget& node = MakeTarget(UnitType::Resource, {1, 0, 0});
  worker.unitSensor->OnUnitEnter(node);
  ASSERT_EQ(worker.CurrentInteractedUnit.Get(), &node);
  worker.hitRate = 2.0f;
  worker.OnHitRateParameterChanged();
  // Hits come from the motion's trigger as time passes, not from this call. At rate 2 a cycle
  // lasts 0.5 s, so 100 frames of 0.02 s land 4.
  worker.tool->PlayAnimation(InteractionType::Attack);
  Frames(100, 0.02f);  // two seconds at two cycles a second
  EXPECT_EQ(node.hits.size(), 4u);

  node.hits.clear();
  worker.tool->PlayAnimation(InteractionType::Deploy);
  Frames(100, 0.02f);
  EXPECT_TRUE(node.hits.empty());
}

TEST_F(EvolverTest, EveryToolFamilyHasItsFourMotions) {
  std::vector<std::string> errors;
  for (int f = 0; f < ToolMotions::kFamilyCount; ++f) {
    const ToolMotions m =
        ToolMotions::Load(GameData::DefaultContentDir() / "motions", static_cast<ToolFamily>(f), errors);
    const auto name = ToolMotions::kFamilyNames[static_cast<std::size_t>(f)];
    // Stops the test here, because the lines below read through these pointers.
    ASSERT_TRUE(m.idle && m.walk && m.attack && m.deploy) << name;
    EXPECT_FALSE(m.attack->triggers.empty()) << name << ": the attack lands a hit";
    EXPECT_TRUE(m.deploy->triggers.empty()) << name << ": deploying hits nothing";
    EXPECT_TRUE(m.idle->triggers.empty() && m.walk->triggers.empty()) << name;
    for (const auto* motion : {m.idle.get(), m.walk.get(), m.attack.get(), m.deploy.get()})
      EXPECT_GT(motion->SampleCount(), 8u) << name;
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(ToolMotions::FamilyOf(ToolType::Tool7), ToolFamily::Axe);
  EXPECT_EQ(ToolMotions::FamilyOf(ToolType::ToolRV4), ToolFamily::Hammer);
  EXPECT_EQ(ToolMotions::FamilyOf(ToolType::ToolSaber), ToolFamily::Sword);
}

TEST_F(EvolverTest, HitsDamageTheTargetByTheEnemyTablesDamage) {
  data.enemyDatabase.datas[static_cast<std::size_t>(ToolType::Tool5)].damage = 1.5f;
  TestEvolver& worker = MakeEvolver(UnitType::Minion, ToolType::Tool5, 0);
  TestCharacter& victim = MakeCharacter(UnitType::Enemy, 10.0f, {1, 0, 0}, {});
  worker.unitSensor->OnUnitEnter(victim);
  ASSERT_EQ(worker.CurrentInteractedUnit.Get(), &victim);
  // OnHit returns whole numbers although the damage is 1.5. The two results, 1 and 2, add up to
  // the 3 points lost between 10 and 7.
  EXPECT_EQ(worker.OnHit(victim), 1);
  EXPECT_EQ(worker.OnHit(victim), 2);
  EXPECT_FLOAT_EQ(victim.CurrentHealth(), 7.0f) << "hit points lose the unrounded damage";
}

}  // namespace

namespace {

TEST_F(EvolverTest, TheModelIsTheToolsModelTurnedToTheRowsRestAngle) {
  data.toolDatabase.datas[static_cast<std::size_t>(ToolType::Tool5)].defaultY = 30.0f;
  TestEvolver& worker = MakeEvolver(UnitType::Minion, ToolType::Tool5, 0);
  engine::GameObject* model = worker.UnitModelObject.Get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(worker.tool->umt.Get(), model);
  EXPECT_EQ(model->Parent(), worker.tool->modelParent.Get());
  EXPECT_EQ(model->Layer(), 6) << "drawn on the player layer";
  EXPECT_NE(worker.tool->shadow.Get(), nullptr);
  // Turns the forward axis by the rest rotation and reads the yaw back: 30 degrees gives about
  // (0.5, 0, 0.87), and atan2 of x and z returns 30.
  const glm::vec3 rest = worker.OnGetDefaultRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(glm::degrees(std::atan2(rest.x, rest.z)), 30.0f, 0.01f);

  worker.OnUnitCulled();
  EXPECT_EQ(worker.UnitModelObject.Get(), nullptr);
  EXPECT_EQ(worker.tool->shadow.Get(), nullptr) << "the shadow goes back with the model";
}

TEST_F(EvolverTest, OnlyTheHeroWaitsForItsOwnAnimationToShowTheNewTool) {
  links.maxUnlocked = ToolType::Tool25;
  for (UnitType type : {UnitType::Minion, UnitType::Player}) {
    TestEvolver& evolver = MakeEvolver(type, ToolType::Tool5, 0);
    evolver.EvolveTo(ToolType::Tool6, false);
    // After EvolveTo the hero still shows the Tool5 model, while a minion already has Tool6's.
    // EvolveImmediate skips that wait for both.
    EXPECT_EQ(evolver.LastPoolKey(), type == UnitType::Player ? Pool::Tool5 : Pool::Tool6) << EnumName(type);
    evolver.EvolveImmediate(ToolType::Tool7);
    EXPECT_EQ(evolver.LastPoolKey(), Pool::Tool7) << EnumName(type);
  }
}

}  // namespace

namespace {

TEST_F(EvolverTest, AtARoomTheHeroDeploysItsLoadThroughTheWorldsTransaction) {
  links.maxUnlocked = ToolType::Tool5;
  TestEvolver& hero = MakeEvolver(UnitType::Player, ToolType::Tool5, 20);
  TestTarget& room = MakeTarget(UnitType::Room, {1, 0, 0});
  // Entering the sensor is enough to start the transaction; the test makes no OnTransaction call
  // of its own.
  hero.unitSensor->OnUnitEnter(room);
  ASSERT_EQ(hero.CurrentInteractedUnit.Get(), &room);
  ASSERT_TRUE(static_cast<bool>(hero.TransactionRoutine));
  // The bound of 500 frames makes a stalled transaction fail the next check instead of hanging the
  // run.
  for (int i = 0; i < 500 && hero.CurrentAmount() > 0; ++i) Frames(1);
  EXPECT_EQ(hero.CurrentAmount(), 0);
  EXPECT_GT(hero.deploys, 0);
  EXPECT_EQ(hero.empties, 1);
  EXPECT_EQ(links.collected, 0) << "giving is not collecting";

  hero.unitSensor->OnUnitExit(room);
  EXPECT_FALSE(static_cast<bool>(hero.TransactionRoutine)) << "leaving the room ends the transaction";
}

}  // namespace

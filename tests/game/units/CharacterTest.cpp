/*
 * Exercises characters in a small scene: damage rounding, death, camera widening, healing, facing,
 * movement and what happens when a unit or its owner disappears. Control usually enters through a
 * sensor, which fills the character's interaction slot; a hit, a transaction or a turn then works
 * on whatever that slot holds, and leaving range or dying empties it. Some tests call the sensor
 * directly, while the pooled evolver test lets physics overlaps drive it. A character gets its
 * sensor and body assigned before its record, because the record is what brings it to life.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/Helper.h"
#include "tests/game/units/CharacterFixture.h"

namespace {

// One damage value and the whole numbers its successive hits must deal, in order.
struct CarryCase {
  float damage;
  std::vector<int> dealt;
};

class CharacterTest : public CharacterFixture {};

// ---- damage ----

TEST_F(CharacterTest, WholeDamageCarriesTheFractionFromHitToHit) {
  // Each hit adds its damage to the fraction left over, deals the whole part and keeps the rest.
  // With 2.75 the sums are 2.75, 3.5, 3.25, 3.0 and 2.75, which deal 2, 3, 3, 3 and 2. These
  // values are exact in binary, so no rounding error builds up.
  const CarryCase cases[] = {
      {0.5f, {0, 1, 0, 1, 0, 1}},
      {1.5f, {1, 2, 1, 2}},
      {1.0f, {1, 1, 1}},
      {0.25f, {0, 0, 0, 1, 0, 0, 0, 1}},
      {2.75f, {2, 3, 3, 3, 2}},
  };
  for (const CarryCase& c : cases) {
    TestCharacter& hitter = MakeCharacter(UnitType::Minion, 10.0f);
    hitter.damage = c.damage;
    TestTarget& target = MakeTarget(UnitType::Resource);
    std::vector<int> dealt;
    for (std::size_t i = 0; i < c.dealt.size(); ++i) dealt.push_back(hitter.OnHit(target));
    EXPECT_EQ(dealt, c.dealt) << "damage " << c.damage;
  }
}

TEST_F(CharacterTest, ComingBackToTheSameTargetKeepsTheFractionAnotherTargetResetsIt) {
  TestCharacter& hitter = MakeCharacter(UnitType::Minion, 10.0f);
  hitter.damage = 0.5f;
  UnitSensor& sensor = *hitter.unitSensor;
  TestTarget& a = MakeTarget(UnitType::Resource, {1, 0, 0});
  TestTarget& b = MakeTarget(UnitType::Resource, {2, 0, 0});
  auto hit = [&] { return hitter.OnHit(*hitter.CurrentInteractedUnit); };

  sensor.OnUnitEnter(a);
  ASSERT_EQ(hitter.CurrentInteractedUnit.Get(), &a);
  EXPECT_EQ(a.begins, 1);
  EXPECT_EQ(hit(), 0);
  sensor.OnUnitExit(a);
  EXPECT_TRUE(hitter.CurrentInteractedUnit.IsNull());
  EXPECT_EQ(a.ends, 1);
  sensor.OnUnitEnter(a);
  EXPECT_EQ(hit(), 1) << "straight back to the same target: the half carried over";

  // Leaves half a point pending, so the first hit on the other target would deal 1 if the fraction
  // were kept.
  EXPECT_EQ(hit(), 0);
  sensor.OnUnitExit(a);
  sensor.OnUnitEnter(b);
  ASSERT_EQ(hitter.CurrentInteractedUnit.Get(), &b);
  EXPECT_EQ(hit(), 0) << "another target starts from nothing";
  sensor.OnUnitExit(b);
  // The hit on the second target left a half too; a result of 0 here shows that neither that half
  // nor the older one survived.
  sensor.OnUnitEnter(a);
  EXPECT_EQ(hit(), 0) << "back to the first after another one: reset as well";
}

// ---- death ----

TEST_F(CharacterTest, TwoLethalEventsInOneFrameKillPayAndReturnToThePoolOnce) {
  // Where the second lethal event comes from: another attacker after the death, a loss of health
  // with no attacker, or a hit raised from within the death itself.
  enum class Second { Hitter, Drain, FromInsideTheDeath };
  struct Case {
    const char* name;
    Second second;
  };
  const Case cases[] = {{"two hitters", Second::Hitter},
                        {"a hit and a drain", Second::Drain},
                        {"a hit raised while the death runs", Second::FromInsideTheDeath}};
  for (const Case& c : cases) {
    TestCharacter& victim =
        SpawnPooled<TestCharacter>(std::make_shared<CharacterData>(UnitType::Enemy, glm::vec3(0.0f), true, 0, 1.0f));
    victim.deaths = victim.paid = victim.despawns = 0;  // the clone may have lived before
    victim.onDeathStart = nullptr;
    victim.despawnOnDeath = true;  // as pooled units do
    TestCharacter& first = MakeCharacter(UnitType::Minion, 10.0f);
    TestCharacter& second = MakeCharacter(UnitType::Minion, 10.0f);
    bool reentrantAbsorbed = false;
    int deathStarts = 0;
    if (c.second == Second::FromInsideTheDeath)
      victim.onDeathStart = [&] {
        // The count lets the nested hit happen once, so a death that started again could not
        // recurse without end.
        if (++deathStarts == 1) reentrantAbsorbed = victim.OnGetHitByOtherUnit(second, 1.0f, 1.0f, glm::vec3(0.0f));
      };
    // With 1 point of health this hit already kills, and the victim despawns inside the call; what
    // follows reaches a clone that is back in its pool.
    victim.OnGetHitByOtherUnit(first, 1.0f, 1.0f, glm::vec3(0.0f));
    if (c.second == Second::Drain) victim.OnTakeDamage(nullptr, 1.0f, 1.0f);
    if (c.second == Second::Hitter) {
      EXPECT_TRUE(victim.OnGetHitByOtherUnit(second, 1.0f, 1.0f, glm::vec3(0.0f))) << c.name << ": absorbed, no number";
    }
    if (c.second == Second::FromInsideTheDeath) {
      EXPECT_TRUE(reentrantAbsorbed) << c.name;
    }
    EXPECT_EQ(victim.deaths, 1) << c.name;
    EXPECT_EQ(victim.paid, 1) << c.name;
    EXPECT_EQ(victim.despawns, 1) << c.name;
    EXPECT_EQ(pools.FreeCount(Pool::Enemy), 1) << c.name << ": back in its pool once";
    EXPECT_EQ(pools.LiveCount(Pool::Enemy), 0) << c.name;
    EXPECT_FALSE(victim.Kill(&second)) << c.name;
    EXPECT_EQ(victim.deaths, 1) << c.name;
    EXPECT_FALSE(victim.IsAlive);
    EXPECT_EQ(victim.CurrentHealth(), 0.0f) << c.name << ": the second event took nothing more";
  }
  EXPECT_FALSE(logs.Contains("returned twice"));
}

TEST_F(CharacterTest, ADeadCharacterStartsNoInteractionOrTransaction) {
  // The fixture lets minions trade with rooms alone. Allowing resources makes one sensor entry
  // start both an interaction and a transaction, so both can be seen to stop.
  data.unitRules[static_cast<int>(UnitType::Minion)].canDoTransactionWith = {UnitType::Resource};
  TestCharacter& alive = MakeCharacter(UnitType::Minion, 5.0f);
  TestTarget& node = MakeTarget(UnitType::Resource, {1, 0, 0});
  alive.unitSensor->OnUnitEnter(node);
  ASSERT_EQ(alive.CurrentInteractedUnit.Get(), &node);
  EXPECT_TRUE(static_cast<bool>(alive.TransactionRoutine)) << "the control: a living one does";
  alive.Kill(nullptr);
  EXPECT_EQ(node.ends, 1) << "told at death";
  EXPECT_FALSE(static_cast<bool>(alive.TransactionRoutine));
  alive.unitSensor->OnUnitExit(node);
  EXPECT_EQ(node.ends, 1) << "and not again when it leaves the dead one's range";

  // Dead before anything comes near, unlike the one above: neither the sensor entry nor a fresh
  // sensor read may start work, and a hit event then finds no target.
  TestCharacter& dead = MakeCharacter(UnitType::Minion, 5.0f);
  ASSERT_TRUE(dead.Kill(nullptr));
  TestTarget& other = MakeTarget(UnitType::Resource, {1, 0, 0});
  dead.unitSensor->OnUnitEnter(other);
  dead.OnReceiveEvent_UnitSensorRead();
  EXPECT_TRUE(dead.CurrentInteractedUnit.IsNull());
  EXPECT_FALSE(static_cast<bool>(dead.TransactionRoutine));
  EXPECT_EQ(other.begins, 0);
  dead.OnReceiveEvent_Hit();
  EXPECT_TRUE(other.hits.empty());
}

TEST_F(CharacterTest, DeathWarnsSensorsStopsTheTransactionAndBirthRevives) {
  TestCharacter& hunter = MakeCharacter(UnitType::Minion, 10.0f, {0, 0, 0}, {UnitType::Enemy});
  TestCharacter& prey = MakeCharacter(UnitType::Enemy, 2.0f, {1, 0, 0}, {UnitType::Minion});
  // Both directions are set up, so the death is seen from each side: the hunter must lose its
  // target and the prey must release the hunter.
  hunter.unitSensor->OnUnitEnter(prey);
  prey.unitSensor->OnUnitEnter(hunter);
  ASSERT_EQ(hunter.CurrentInteractedUnit.Get(), &prey);
  ASSERT_EQ(prey.CurrentInteractedUnit.Get(), &hunter);

  prey.OnTakeDamage(&hunter, 5.0f, 5.0f);
  EXPECT_FALSE(prey.IsAlive);
  EXPECT_TRUE(hunter.CurrentInteractedUnit.IsNull()) << "the hunter's sensor dropped the dead";
  EXPECT_FALSE(hunter.unitSensor->Contains(prey));
  EXPECT_EQ(hunter.ends, 1) << "the prey ended its interaction with the hunter";
  EXPECT_FALSE(prey.Healing()) << "the dead do not regenerate";

  // A new record on the same object starts a new life, as happens when a pool hands a clone out
  // again.
  prey.SetData(std::make_shared<CharacterData>(UnitType::Enemy, glm::vec3(1, 0, 0), true, 0, 10.0f));
  EXPECT_TRUE(prey.IsAlive);
  EXPECT_TRUE(prey.CurrentInteractedUnit.IsNull());
}

TEST_F(CharacterTest, TheHeroWidensTheViewByTheTargetsRuleWhileItWorksOnIt) {
  data.unitRules[static_cast<int>(UnitType::Resource)].fov = 4.0f;
  CameraManager& camera = scene.CreateObject("Cameras").AddComponent<CameraManager>();
  CameraManager::THIS = &camera;
  TestCharacter& hero = MakeCharacter(UnitType::Player, 3.0f, {0, 0, 0}, {UnitType::Resource});
  TestCharacter& worker = MakeCharacter(UnitType::Minion, 3.0f, {0, 0, 0}, {UnitType::Resource});
  TestTarget& node = MakeTarget(UnitType::Resource, {1, 0, 0});
  worker.unitSensor->OnUnitEnter(node);
  EXPECT_FLOAT_EQ(camera.TargetFOV, camera.defaultFOV) << "only the hero moves the camera";
  hero.unitSensor->OnUnitEnter(node);
  EXPECT_FLOAT_EQ(camera.TargetFOV, camera.defaultFOV + 4.0f);
  hero.unitSensor->OnUnitExit(node);
  EXPECT_FLOAT_EQ(camera.TargetFOV, camera.defaultFOV);
  CameraManager::THIS = nullptr;
}

// ---- health ----

TEST_F(CharacterTest, ARaisedMaximumFillsAFullUnitAndLeavesAHurtOneRegenerating) {
  struct Case {
    float hp;
    float expected;
    bool healing;
  };
  // The maximum rises from 10 to 12. A unit at 10 was full and is topped up to 12; one at 7 was
  // hurt, keeps its 7 and heals.
  for (const Case c : {Case{10.0f, 12.0f, false}, Case{7.0f, 7.0f, true}}) {
    TestCharacter& unit = MakeCharacter(UnitType::Minion, c.hp);
    unit.maxHealth = 12.0f;
    // The argument is the old maximum, which is needed to tell whether the unit was full before
    // the change.
    unit.OnHealthParametersChanged(10.0f);
    EXPECT_FLOAT_EQ(unit.CurrentHealth(), c.expected) << "from " << c.hp;
    EXPECT_EQ(unit.Healing(), c.healing) << "from " << c.hp;
  }
}

TEST_F(CharacterTest, RegenerationWaitsASecondThenHealsToTheMaximum) {
  TestCharacter& unit = MakeCharacter(UnitType::Minion, 7.0f);  // 3 points at 1 s each
  ASSERT_TRUE(unit.Healing());
  Frames(45, 0.02f);  // 0.9 s
  EXPECT_FLOAT_EQ(unit.CurrentHealth(), 7.0f);
  Frames(100, 0.02f);  // 2.9 s
  EXPECT_GT(unit.CurrentHealth(), 7.0f);
  EXPECT_LT(unit.CurrentHealth(), 10.0f);
  Frames(60, 0.02f);  // past 4 s
  EXPECT_FLOAT_EQ(unit.CurrentHealth(), 10.0f);
  EXPECT_FALSE(unit.Healing());
  auto* bar = unit.HealthBar() ? dynamic_cast<FakeHealthBar*>(unit.HealthBar()) : nullptr;
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->fill, 1.0f);
  EXPECT_GE(bar->fades, 1) << "a full bar fades out";
}

TEST_F(CharacterTest, HealthTextHasNoDecimalsInTheCinematicAndOneOptionalOneElsewhere) {
  struct Case {
    float hp;
    bool cinematic;
    const char* text;
  };
  // The value is rounded to one decimal and a trailing zero is dropped: 2.96 becomes 3.0 and then
  // 3, and 0.04 becomes 0. In the cinematic the icon is left out as well, so 2.4 is just 2.
  const Case cases[] = {
      {2.5f, false, "2.5<icon=heart>"}, {3.0f, false, "3<icon=heart>"},   {2.96f, false, "3<icon=heart>"},
      {0.04f, false, "0<icon=heart>"},  {9.75f, false, "9.8<icon=heart>"}, {2.4f, true, "2"},
      {7.0f, true, "7"},
  };
  for (const Case& c : cases) {
    LevelManager::CinematicLevel = c.cinematic;
    TestCharacter& unit = MakeCharacter(UnitType::Minion, c.hp);
    EXPECT_EQ(unit.HealthStr(), c.text) << c.hp;
  }
}

// ---- facing ----

float YawDegrees(const glm::quat& q) {
  // Turns the forward axis +z and measures its angle towards +x, so results lie between -180 and
  // 180: a yaw of 350 reads as -10, and a half turn may read as either sign.
  const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(CharacterTest, FacingBlendTakesTheShortWayAndNeverGivesNaN) {
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  // Half of 350 degrees has a negative cosine, so this quaternion lies on the far side from the
  // identity. Blending without flipping one sign would go the long way round; halfway along the
  // short way from 0 to -10 is -5.
  const glm::quat yaw350 = glm::angleAxis(glm::radians(350.0f), glm::vec3(0, 1, 0));  // w < 0
  const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    glm::quat from, to;
    float t;
    float yaw;
  };
  // Unusable input falls back to the side that is valid: a zero or NaN target, or a NaN factor,
  // keeps the start, and a zero start takes the target at once even at 0.1. In the last case both
  // ends are the same facing with opposite signs, whose plain average would be zero and could not
  // be normalised.
  const Case cases[] = {
      {"short way across zero", identity, yaw350, 0.5f, -5.0f},
      {"plain quarter turn", identity, yaw90, 1.0f, 90.0f},
      {"factor clamped above one", identity, yaw90, 7.0f, 90.0f},
      {"factor clamped below zero", yaw90, identity, -3.0f, 90.0f},
      {"zero target keeps the facing", yaw90, glm::quat(0, 0, 0, 0), 0.5f, 90.0f},
      {"NaN target keeps the facing", yaw90, glm::quat(nan, nan, nan, nan), 0.5f, 90.0f},
      {"NaN factor keeps the facing", yaw90, identity, nan, 90.0f},
      {"zero start takes the target", glm::quat(0, 0, 0, 0), yaw90, 0.1f, 90.0f},
      {"opposite sign, same facing", yaw90, -yaw90, 0.5f, 90.0f},
  };
  for (const Case& c : cases) {
    const glm::quat q = Character::FacingBlend(c.from, c.to, c.t);
    ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << c.name;
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << c.name;
    EXPECT_NEAR(YawDegrees(q), c.yaw, 0.5f) << c.name;
  }
}

// ---- movement ----

struct Walker {
  TestCharacter* character;
  engine::Rigidbody* body;
};

Walker MakeWalker(CharacterFixture& f, glm::vec3 at) {
  engine::GameObject& object = f.scene.CreateObject("Walker");
  engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
  body.SetFixedRotation(true);
  object.AddComponent<engine::CircleCollider>(0.3f);
  TestCharacter& c = object.AddComponent<TestCharacter>();
  c.rb = body;
  c.SetData(std::make_shared<CharacterData>(UnitType::Minion, at, true, 0, 10.0f));
  return {&c, &body};
}

TEST_F(CharacterTest, MovesByItsStepScaledVelocityFacesItAndStaysOnTheGround) {
  // The ground lies at 0.75 and the walker starts at height 3, so the final height can only come
  // from the projection.
  engine::PhysicsWorld::Of(scene).SetHeightField(std::make_shared<engine::FlatHeightField>(0.75f));
  Walker w = MakeWalker(*this, {0.0f, 3.0f, 0.0f});
  w.character->StartRigidbody();
  // 100 × 0.02 s step = 2 units per second along +x.
  w.character->Velocity = {100.0f, 0.0f};
  Frames(50, 0.02f);  // one second
  const glm::vec3 p = w.character->Position();
  EXPECT_NEAR(p.x, 2.0f, 0.1f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p.y, 0.75f) << "projected onto the ground";
  EXPECT_FLOAT_EQ(w.character->SavedData()->position.y, 0.75f) << "the record follows";
  EXPECT_NEAR(YawDegrees(w.character->Angle), 90.0f, 1.0f) << "turned to face +x";

  w.character->StopRigidbody();
  EXPECT_EQ(w.character->Velocity, glm::vec2(0.0f));
  // At the old speed these 0.2 s would cover 0.4 units; the tolerance of 0.05 leaves no room for
  // coasting.
  Frames(10, 0.02f);
  EXPECT_NEAR(w.character->Position().x, p.x, 0.05f);
}

// A second life from the pool: the clone's own body, collider, sensor and tool were found when it
// was built, and must still be there once the pool hands it out for a new record.
TEST_F(CharacterTest, APooledEvolverHandedOutAgainStillSensesMovesAndCarriesItsTool) {
  engine::PhysicsWorld::Of(scene).SetHeightField(std::make_shared<engine::FlatHeightField>(0.0f));
  // Authored here first, because the spawn helper otherwise builds a plain prefab with no body,
  // collider or tool when the pool has none. The reach is a trigger of radius 2 on a child object.
  Author(Pool::Minion, [](engine::GameObject& root) {
    engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
    body.SetFixedRotation(true);
    TestEvolver& evolver = root.AddComponent<TestEvolver>();
    evolver.rb = body;
    evolver.unitCollider = root.AddComponent<engine::CircleCollider>(0.3f);
    evolver.tool = Tool::AddTo(root);
    engine::GameObject& reach = root.GetScene().CreateObject("Sensor", &root);
    reach.AddComponent<engine::CircleCollider>(2.0f).SetTrigger(true);
    UnitSensor& sensor = reach.AddComponent<UnitSensor>();
    sensor.unitTypes = {UnitType::Resource};
    evolver.unitSensor = sensor;
  });
  const auto record = [](glm::vec3 at) {
    return std::make_shared<EvolverData>(ToolType::Tool1, 0, UnitType::Minion, at, true, 10.0f);
  };
  TestEvolver& first = SpawnPooled<TestEvolver>(record(glm::vec3(0.0f)));
  Frames(2);
  // Ends the first life, so the next spawn reuses this clone instead of a new one, 20 units away
  // from where it died.
  first.OnDespawn();
  Frames(2);
  TestEvolver& again = SpawnPooled<TestEvolver>(record({20.0f, 0.0f, 0.0f}));
  ASSERT_EQ(&again, &first) << "the pool hands the same clone out again";

  ASSERT_TRUE(again.rb);
  ASSERT_TRUE(again.unitCollider);
  ASSERT_TRUE(again.unitSensor);
  ASSERT_TRUE(again.tool);
  ASSERT_TRUE(again.tool->modelParent);
  ASSERT_TRUE(again.tool->rotator);
  ASSERT_TRUE(again.tool->animator);
  Frames(2);
  ASSERT_NE(again.tool->umt.Get(), nullptr) << "the new life's tool model is seated";
  EXPECT_EQ(again.tool->umt->GetTransform().Parent(), &again.tool->modelParent->GetTransform());

  // One unit away and so inside the reach of 2. No sensor method is called: the contact must come
  // from the physics step and arrive at the character.
  TestTarget& node = MakeTarget(UnitType::Resource, {21.0f, 0.0f, 0.0f});
  node.Owner().AddComponent<engine::CircleCollider>(0.5f);
  Frames(2);
  EXPECT_EQ(again.CurrentInteractedUnit.Get(), &node) << "its sensor still reports to it";
  EXPECT_EQ(node.begins, 1);

  again.DispatchCurrentUnit();
  again.StartRigidbody();
  again.Velocity = {0.0f, 100.0f};  // 2 units per second along +z
  Frames(50);
  EXPECT_NEAR(again.Position().z, 2.0f, 0.1f) << "its body still moves it";
}

TEST_F(CharacterTest, StandingStillTurnsToTheDefaultAndFacesTheTargetItWorksOn) {
  Walker w = MakeWalker(*this, {0.0f, 0.0f, 0.0f});
  w.character->Angle = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  w.character->StartRigidbody();
  Frames(100, 0.02f);
  EXPECT_NEAR(YawDegrees(w.character->Angle), 0.0f, 1.0f) << "no velocity: the default rotation";

  TestTarget& behind = MakeTarget(UnitType::Resource, {0.0f, 0.0f, -3.0f});
  // The walker has no sensor, so the slot is filled directly. The absolute value is compared
  // because a half turn can read as 180 or -180.
  w.character->CurrentInteractedUnit = &behind;
  Frames(150, 0.02f);
  EXPECT_NEAR(std::abs(YawDegrees(w.character->Angle)), 180.0f, 1.0f);

  // A target at the walker's own position gives a direction of zero length, which cannot be
  // normalised.
  TestTarget& onTop = MakeTarget(UnitType::Resource, w.character->Position());
  w.character->CurrentInteractedUnit = &onTop;
  Frames(20, 0.02f);
  EXPECT_NEAR(std::abs(YawDegrees(w.character->Angle)), 180.0f, 1.0f) << "no direction: the facing stays";
}

TEST_F(CharacterTest, AWalkerIsHeldInsideTheIsland) {
  LevelManager::CinematicLevel = true;  // the one world known without a save
  // The walker starts 2 units outside this radius and is pulled to 9.5, half a unit inside it; the
  // velocity along z must still move it.
  data.saberLevelData.visualData.radius = 10.0f;
  Walker w = MakeWalker(*this, {12.0f, 0.0f, 0.0f});
  w.character->StartRigidbody();
  w.character->Velocity = {0.0f, 100.0f};
  Frames(20, 0.02f);
  const glm::vec3 p = w.character->Position();
  // Limited before each step, so the last step's travel (0.04) may show past the rim.
  EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 9.5f, 0.05f);
  EXPECT_GT(p.z, 0.0f) << "it slides along the rim";
}

// ---- handles ----

TEST_F(CharacterTest, ASlotWhoseUnitIsDestroyedReadsAsNone) {
  TestCharacter& hitter = MakeCharacter(UnitType::Minion, 10.0f);
  TestTarget& node = MakeTarget(UnitType::Resource, {1, 0, 0});
  hitter.unitSensor->OnUnitEnter(node);
  ASSERT_EQ(hitter.CurrentInteractedUnit.Get(), &node);
  // Destruction is queued and takes effect at the flush, so both calls are needed before the
  // handle reads as empty.
  scene.Destroy(node.Owner());
  scene.FlushDestroyed();
  EXPECT_EQ(hitter.CurrentInteractedUnit.Get(), nullptr);
  hitter.OnReceiveEvent_Hit();  // nothing to hit, nothing touched
  hitter.unitSensor->AssignUnit();
  EXPECT_TRUE(hitter.CurrentInteractedUnit.IsNull()) << "the stale slot is let go";
  EXPECT_TRUE(hitter.unitSensor->units.empty());
}

TEST_F(CharacterTest, ASensorOutlivingItsCharacterRaisesIntoNothing) {
  TestCharacter& owner = MakeCharacter(UnitType::Minion, 10.0f);
  // On an object of its own instead of a child, so it survives when the owner's object is
  // destroyed.
  UnitSensor& sensor = scene.CreateObject("LooseSensor").AddComponent<UnitSensor>();
  sensor.unitTypes = {UnitType::Resource};
  owner.unitSensor = sensor;
  owner.SetData(std::make_shared<CharacterData>(UnitType::Minion, glm::vec3(0.0f), true, 0, 10.0f));
  scene.Destroy(owner.Owner());
  scene.FlushDestroyed();
  TestTarget& node = MakeTarget(UnitType::Resource);
  sensor.OnUnitEnter(node);  // the subscription holds a handle: no call reaches the destroyed owner
  sensor.OnUnitExit(node);
  EXPECT_EQ(node.begins, 0);
}

}  // namespace

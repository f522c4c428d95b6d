/*
 * Runs the hero through stats, darkness damage, death and respawn, keys, sensing, walking and the
 * guidance pointer. MakePlayer assembles the object with its parts, registers it with the world
 * and binds the record last, so tests set buffs, tool and load on the record beforehand. What the
 * hero reports upward lands in RecordingPlayerLinks, whose counters and pending onboarding steps
 * the tests read or preset. Time passes only through frames, 0.02 seconds long unless a test gives
 * another length, so the expected moments are worked out as frame counts.
 */
#include "game/units/Player.h"

#include <cmath>
#include <set>

#include "engine/input/InputSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/ui/RadialMask.h"
#include "game/ui/TerrainWaypoint.h"
#include "game/units/HeroJoystick.h"
#include "game/units/IPlayerLinks.h"
#include "game/world/Structure.h"
#include "game/world/ZoneChecker.h"
#include "tests/game/units/CharacterFixture.h"

namespace {

// Links that remember what the hero told the systems above it.
struct RecordingPlayerLinks : IPlayerLinks {
  int keyProgress = 0;
  int deployedKeys = 0;
  int outpostPunches = 0;
  int devolveShown = 0;
  std::vector<std::string> placements;
  /// Onboarding steps still to do (every other one counts as done).
  std::set<Onboarding> pending;
  bool IsOnboardingComplete(Onboarding step) const override { return !pending.contains(step); }
  void CompleteOnboarding(Onboarding step) override { pending.erase(step); }
  // Sums signed amounts: keys collected add and keys spent subtract, so 3 collected and 3 spent
  // read as 0.
  void OnKeyProgress(int amount) override { keyProgress += amount; }
  void DeployKey(engine::GameObject&, int count, std::function<void()> onComplete) override {
    deployedKeys += count;
    // Completes within the call, so a test sees the callback's effect as soon as the key request
    // returns.
    if (onComplete) onComplete();
  }
  void PunchOutpostWaypoints() override { ++outpostPunches; }
  // A balance, not a count: 1 means shown, and 0 means hidden again or never shown. A label hidden
  // twice would show up as -1.
  void DevolveLabelEnabled(bool enabled) override { devolveShown += enabled ? 1 : -1; }
  void RequestInterstitial(const std::string& placement) override { placements.push_back(placement); }
};

// A structure the guidance can point at; it shows no model.
class Signpost : public Structure {
 public:
  // Both model hooks are empty, so a signpost needs no prefab or model data.
  void OnSpawnModel(bool) override {}
  void OnDespawnModel() override {}
};

class PlayerTest : public CharacterFixture {
 protected:
  RecordingPlayerLinks playerLinks;

  void SetUp() override {
    CharacterFixture::SetUp();
    // The base of every capacity figure below: 10 without buffs, 12 with a buff of 2.7.
    SetCapacity(ToolType::Tool1, 10);
    // Set before any test body runs, because the hero reaches its links through this pointer.
    // TearDown clears it before the base fixture goes down.
    IPlayerLinks::THIS = &playerLinks;
  }
  void TearDown() override {
    IPlayerLinks::THIS = nullptr;
    CharacterFixture::TearDown();
  }

  /// The hero with a body, a tool, a sensor and a zone checker, bound to `record` and registered
  /// as the world's hero.
  Player& MakePlayer(std::shared_ptr<PlayerData> record) {
    engine::GameObject& object = scene.CreateObject("Player");
    engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
    // The body is dynamic, so contacts could otherwise turn it.
    body.SetFixedRotation(true);
    object.AddComponent<engine::CircleCollider>(0.3f);
    Player& hero = object.AddComponent<Player>();
    hero.rb = body;
    hero.joystick = object.AddComponent<HeroJoystick>();
    engine::GameObject& toolObject = scene.CreateObject("Tool", &object);
    Tool& tool = toolObject.AddComponent<Tool>();
    tool.rotator = scene.CreateObject("Rotator", &toolObject).GetHandle();
    tool.modelParent = scene.CreateObject("ModelParent", tool.rotator.Get()).GetHandle();
    tool.shadowParent = scene.CreateObject("ShadowParent", &toolObject).GetHandle();
    hero.tool = tool;
    UnitSensor& sensor = scene.CreateObject("Sensor", &object).AddComponent<UnitSensor>();
    // The sensor takes part only for these two kinds, so units of other kinds need a direct call
    // on the hero.
    sensor.unitTypes = {UnitType::Resource, UnitType::Room};
    hero.unitSensor = sensor;
    engine::GameObject& checkerObject = scene.CreateObject("ZoneChecker", &object);
    ZoneChecker& checker = checkerObject.AddComponent<ZoneChecker>();
    checker.sphereCollider = &checkerObject.AddComponent<engine::CircleCollider>(0.5f);
    // A trigger overlaps without pushing, so the checker's circle around the hero cannot hold it
    // back.
    checker.sphereCollider->SetTrigger(true);
    hero.zoneChecker = checker;
    hero.radialMask = object.AddComponent<RadialMask>();
    hero.terrainWaypoint = TerrainWaypoint::Create(object);
    // A later call takes over this slot, so with two heroes in one test the newer one is the
    // world's hero.
    world->player = hero;
    // Last on purpose: binding computes health and light from the record, and it needs the mask,
    // the zone checker and the tool wired above.
    hero.SetData(std::move(record));
    return hero;
  }
  /// Lets the zone checker's first measure (outside: the test world has no zones) arrive, then
  /// puts the hero in the light.
  void SettleInLight(Player& hero) {
    // Without these frames the first measure could arrive after the call below and put the hero
    // back in the dark.
    Frames(3, 0.01f);
    hero.OnReceiveEvent_ZoneState(true);
  }
  static std::shared_ptr<PlayerData> Record(ToolType tool = ToolType::Tool1) {
    auto record = std::make_shared<PlayerData>(tool, 0, 0, glm::vec3(0.0f), true, 0.0f);
    // Gives every buff type a zero slot. SetBuff writes by index and does not grow the list, so a
    // record has to come from here first.
    record->savedMetaInventoryData.FinalBuffedValues.assign(SavedMetaInventoryData::kBuffTypeCount, 0.0f);
    return record;
  }
  Signpost& MakeSignpost(int wayTime, glm::vec3 position = glm::vec3(5.0f, 0.0f, 0.0f)) {
    Signpost& post = scene.CreateObject("Signpost").AddComponent<Signpost>();
    auto record = std::make_shared<StructureData>(UnitType::Outpost, position);
    // Stored before binding. This is the count of earlier guidance that the delay of the next one
    // builds on.
    record->wayTime = wayTime;
    post.SetData(record);
    return post;
  }
  static bool PointsAt(const Player& hero, const Unit& target) {
    const TerrainWaypoint* waypoint = hero.terrainWaypoint.Get();
    // True only when the pointer is visible and aimed at this very object, so a pointer left on
    // another target does not pass.
    return waypoint && waypoint->Shown() && waypoint->Target() == &target.Owner();
  }
  static void SetBuff(PlayerData& record, MetaItemSo::BuffType type, float value) {
    record.savedMetaInventoryData.FinalBuffedValues[static_cast<std::size_t>(type)] = value;
  }
};

TEST_F(PlayerTest, StatsFollowTheEquipmentBuffsAndTheForm) {
  struct Case {
    const char* name;
    float speed, health, vision, damage, rate, capacity;
    bool powerful;
    float expectedSpeed;
    float expectedMaxHealth;
    float expectedLight;
    float expectedDamage;
    float expectedRate;
    int expectedCapacity;
  };
  // Each speed point adds 5 and each vision point 0.5: 185 + 2 × 5 = 195 and 0.55 + 3 × 0.5 =
  // 2.05. Health and capacity lose their fraction, so 1.6 adds 1 hit point and 2.7 adds 2 units.
  // The powerful form alone brings 15 speed and 6 damage.
  const Case cases[] = {
      {"no buffs", 0, 0, 0, 0, 0, 0, false, 185.0f, 3.0f, 0.55f, 1.0f, 1.0f, 10},
      {"+2 speed, +1 health, +3 vision", 2, 1, 3, 0, 0, 0, false, 195.0f, 4.0f, 2.05f, 1.0f, 1.0f, 10},
      {"fractions of health and capacity are cut", 0, 1.6f, 0, 0.5f, 5, 2.7f, false, 185.0f, 4.0f, 0.55f, 1.5f, 1.5f,
       12},
      {"powerful form", 0, 0, 0, 0, 0, 0, true, 200.0f, 3.0f, 0.55f, 7.0f, 1.0f, 10},
  };
  for (const Case& c : cases) {
    // A new record and a new hero for each case, so no form or health carries over.
    auto record = Record();
    SetBuff(*record, MetaItemSo::BuffType::Speed, c.speed);
    SetBuff(*record, MetaItemSo::BuffType::Health, c.health);
    SetBuff(*record, MetaItemSo::BuffType::VisionRange, c.vision);
    SetBuff(*record, MetaItemSo::BuffType::Damage, c.damage);
    SetBuff(*record, MetaItemSo::BuffType::AttackRate, c.rate);
    SetBuff(*record, MetaItemSo::BuffType::Capacity, c.capacity);
    // Entered before the record is bound, so the hero starts out in the form.
    if (c.powerful) record->GoInSpecialForm(SpecialType::Powerful, 30);
    Player& hero = MakePlayer(record);
    EXPECT_FLOAT_EQ(hero.FinalSpeed(), c.expectedSpeed) << c.name;
    EXPECT_FLOAT_EQ(hero.MaxHealth(), c.expectedMaxHealth) << c.name;
    EXPECT_FLOAT_EQ(hero.CurrentHealth(), c.expectedMaxHealth) << c.name << ": a fresh record starts full";
    EXPECT_NEAR(hero.LightRadius(), c.expectedLight, 1e-5f) << c.name;
    EXPECT_NEAR(hero.radialMask->Radius(), c.expectedLight, 1e-5f) << c.name;
    EXPECT_FLOAT_EQ(hero.FinalDamage(), c.expectedDamage) << c.name;
    EXPECT_FLOAT_EQ(hero.FinalHitRate(), c.expectedRate) << c.name;
    EXPECT_EQ(hero.CumulativeCapacity(), c.expectedCapacity) << c.name;
  }
}

TEST_F(PlayerTest, ARecordWithMoreHitPointsThanTheHeroCanHaveIsCutToFull) {
  auto record = Record();
  record->hp = 100.0f;  // the authored default record carries 100
  Player& hero = MakePlayer(record);
  EXPECT_FLOAT_EQ(hero.CurrentHealth(), 3.0f);
  EXPECT_FLOAT_EQ(record->hp, 3.0f) << "so the darkness kills in 1.7 s, not in a minute";
}

TEST_F(PlayerTest, TheCinematicOverridesTheStatsAndTheJoystickSpeed) {
  // Must be set before MakePlayer, as the hero works out its health and light while it is being
  // bound.
  LevelManager::CinematicLevel = true;
  auto record = Record(ToolType::ToolSaber);
  // There to be ignored: the speed below stays at 230 in spite of the buff.
  SetBuff(*record, MetaItemSo::BuffType::Speed, 2);
  Player& hero = MakePlayer(record);
  EXPECT_FLOAT_EQ(hero.MaxHealth(), 500.0f);
  EXPECT_FLOAT_EQ(hero.FinalDamage(), 25.0f);
  EXPECT_NEAR(hero.LightRadius(), 99.0f - 0.45f, 1e-4f);
  hero.OnReceiveEvent_Direction({0.0f, 1.0f});
  EXPECT_EQ(hero.Velocity, glm::vec2(0.0f, 230.0f));
  // The call adds to the factor. Outside the cinematic this would raise it from 1 to 2.
  hero.SegmentEnemyDamage(1.0f);
  EXPECT_FLOAT_EQ(hero.SegmentEnemyDamageValue(), 1.0f);
  EXPECT_FLOAT_EQ(record->segmentEnemyDamage, 1.0f) << "the cinematic never changes the saved factor";
}

TEST_F(PlayerTest, ABiggerVisionBuffGrowsTheLightOverHalfASecond) {
  auto record = Record();
  Player& hero = MakePlayer(record);
  ASSERT_NEAR(hero.LightRadius(), 0.55f, 1e-5f);
  // Changing the record alone does not move the light. The hero reacts to the event below.
  SetBuff(*record, MetaItemSo::BuffType::VisionRange, 2.0f);
  hero.User().OnBuffParametersChanged({{MetaItemSo::BuffType::VisionRange, 0.0f}});
  EXPECT_NEAR(hero.LightRadius(), 0.55f, 1e-5f) << "the light tweens, it does not jump";
  // 40 frames are 0.8 seconds, past the half second of the tween. The target is 0.55 + 2 × 0.5 =
  // 1.55, taken from the record.
  Frames(40);
  EXPECT_NEAR(hero.LightRadius(), 1.55f, 1e-4f);
  ASSERT_NE(hero.zoneChecker->sphereCollider, nullptr);
  EXPECT_NEAR(hero.zoneChecker->sphereCollider->Radius(), 1.55f, 1e-4f) << "the zone checker follows the light";
}

TEST_F(PlayerTest, TheDarknessTakesAHitPointEveryThreeQuartersOfASecondAndKillsAt1_7s) {
  Player& hero = MakePlayer(Record());
  ASSERT_FLOAT_EQ(hero.CurrentHealth(), 3.0f);
  SettleInLight(hero);
  hero.OnReceiveEvent_ZoneState(false);
  EXPECT_EQ(playerLinks.devolveShown, 1);
  struct Step {
    float until;  // seconds since leaving the light; each wait may end up to a frame late
    float hp;
    bool alive;
  };
  // Pairs of moments close in on each hit, the first at about 0.2 s and the next two 0.75 s apart:
  // 0.2, 0.95 and 1.7. The last step runs on to 2.6 s to show that nothing happens after death.
  const Step steps[] = {{0.18f, 3, true}, {0.24f, 2, true}, {0.93f, 2, true}, {0.99f, 1, true},
                        {1.66f, 1, true}, {1.76f, 0, false}, {2.6f, 0, false}};
  float t = 0.0f;
  for (const Step& s : steps) {
    // The small slack absorbs rounding in the summed time, which could otherwise cost one frame
    // too many.
    while (t + 1e-4f < s.until) {
      scene.Frame(0.01f);
      t += 0.01f;
    }
    EXPECT_FLOAT_EQ(hero.CurrentHealth(), s.hp) << "at " << s.until << " s";
    EXPECT_EQ(hero.IsAlive, s.alive) << "at " << s.until << " s";
  }
  EXPECT_FALSE(hero.TakingZoneDamage()) << "death stops the darkness";
  EXPECT_EQ(playerLinks.devolveShown, 0) << "and hides the devolve label";
  // One death only, although the clock ran almost a second beyond it.
  EXPECT_EQ(hero.PublicData()->deathNum, 1);
  EXPECT_EQ(playerLinks.placements, std::vector<std::string>{"level_fail"});
}

TEST_F(PlayerTest, ReturningToTheLightOrCarryingTheSaberTakesNoDamage) {
  Player& hero = MakePlayer(Record());
  SettleInLight(hero);
  hero.OnReceiveEvent_ZoneState(false);
  // 10 × 0.01 = 0.1 seconds in the dark, half the time to the first hit.
  Frames(10, 0.01f);  // back before the first hit
  hero.OnReceiveEvent_ZoneState(true);
  // Two seconds would be enough for all three hits, so full health here means the pending one was
  // cancelled.
  Frames(200, 0.01f);
  EXPECT_FLOAT_EQ(hero.CurrentHealth(), 3.0f);
  EXPECT_FALSE(hero.TakingZoneDamage());

  Player& saber = MakePlayer(Record(ToolType::ToolSaber));
  saber.OnReceiveEvent_ZoneState(false);
  Frames(200, 0.01f);
  EXPECT_FLOAT_EQ(saber.CurrentHealth(), saber.MaxHealth());
  EXPECT_FALSE(saber.TakingZoneDamage());
}

TEST_F(PlayerTest, WithNoRoomTheHeroRespawnsWhereTheCinematicRecordPlacesIt) {
  // Set apart from both the start and the place of death, so the position after the respawn can
  // come from nowhere else.
  data.saberPlayerData.position = glm::vec3(4.0f, 0.0f, -2.0f);
  auto record = Record();
  record->current = 4;
  Player& hero = MakePlayer(record);
  SettleInLight(hero);
  hero.SetPosition({-6.0f, 0.0f, 3.0f});
  ASSERT_TRUE(world->rooms.empty());
  // Exactly the full 3 hit points, and no attacker.
  hero.OnTakeDamage(nullptr, 3.0f, 3.0f);
  ASSERT_FALSE(hero.IsAlive);
  EXPECT_FALSE(hero.Moving());
  // 66 × 0.02 = 1.32 seconds.
  Frames(66);  // past the respawn delay
  EXPECT_TRUE(hero.IsAlive);
  // The hero comes back on the same record, so progress stored there survives while health and
  // load are reset.
  EXPECT_EQ(hero.PublicData(), record.get());
  EXPECT_FLOAT_EQ(hero.CurrentHealth(), 3.0f) << "back with full health";
  EXPECT_EQ(record->current, 0) << "the load is lost";
  EXPECT_NEAR(hero.Position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(hero.Position().z, -2.0f, 1e-4f);
  EXPECT_TRUE(hero.Moving());
}

TEST_F(PlayerTest, DeathByAUnitLowersTheEnemyFactorWithinItsBounds) {
  auto record = Record();
  Player& hero = MakePlayer(record);
  TestTarget& enemy = MakeTarget(UnitType::Enemy, {1.0f, 0.0f, 0.0f});
  // An attacker is given this time, and the death lowers the factor from 1 to 0.9.
  hero.OnTakeDamage(&enemy, 3.0f, 3.0f);
  EXPECT_FLOAT_EQ(record->segmentEnemyDamage, 0.9f);
  hero.OnTakeDamage(&enemy, 3.0f, 3.0f);  // already dead: no second death
  EXPECT_EQ(record->deathNum, 1);
  EXPECT_FLOAT_EQ(record->segmentEnemyDamage, 0.9f);
  struct Case {
    float add;
    float expected;
  };
  // The steps build on each other: 0.9 - 5 stops at the lower bound 0.5, 0.5 + 0.25 = 0.75, and
  // 0.75 + 9 stops at the upper bound 3.
  for (const Case c : {Case{-5.0f, 0.5f}, Case{0.25f, 0.75f}, Case{9.0f, 3.0f}}) {
    hero.SegmentEnemyDamage(c.add);
    EXPECT_FLOAT_EQ(hero.SegmentEnemyDamageValue(), c.expected) << c.add;
  }
}

TEST_F(PlayerTest, KeyRequestsGiveWhatIsCarriedAndCountTheSpending) {
  auto record = Record();
  Player& hero = MakePlayer(record);
  TestTarget& outpost = MakeTarget(UnitType::Outpost);
  hero.TransactionKey(3);
  int completed = 0;
  // Asks for more than the hero has. It hands over the 3 it carries and reports that number, so
  // the caller must not assume the full 5.
  EXPECT_EQ(hero.RequestKey(outpost.Owner(), 5, [&] { ++completed; }), 3);
  EXPECT_EQ(record->key, 0);
  EXPECT_EQ(playerLinks.keyProgress, 0) << "+3 collected, -3 spent";
  EXPECT_EQ(playerLinks.deployedKeys, 3);
  EXPECT_EQ(completed, 1);
  // With nothing to give, the completion callback stays silent and the hero points to the outposts
  // instead.
  EXPECT_EQ(hero.RequestKey(outpost.Owner(), 2, [&] { ++completed; }), 0) << "no keys left";
  EXPECT_EQ(playerLinks.outpostPunches, 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(PlayerTest, AFullHeroRepelsResourcesAndTheSensorOffersTheNextUnit) {
  auto record = Record();
  // Equal to the capacity of Tool1, which already counts as full.
  record->current = 10;
  Player& hero = MakePlayer(record);
  ASSERT_TRUE(hero.IsCapacityFull());
  TestTarget& node = MakeTarget(UnitType::Resource, {0.5f, 0.0f, 0.0f});
  TestTarget& room = MakeTarget(UnitType::Room, {1.0f, 0.0f, 0.0f});
  // The resource enters first and would be the natural choice. As the hero is full it is passed
  // over without an interaction beginning, and the room gets its turn.
  hero.unitSensor->OnUnitEnter(node);
  hero.unitSensor->OnUnitEnter(room);
  EXPECT_EQ(hero.CurrentInteractedUnit.Get(), &room);
  EXPECT_EQ(node.begins, 0);
}

TEST_F(PlayerTest, TheJoystickWalksTheHeroAtItsSpeedFigure) {
  engine::InputSystem& input = scene.AddSystem<engine::InputSystem>();
  // Flat ground at height 0, so the distance walked depends on speed alone.
  engine::PhysicsWorld::Of(scene).SetHeightField(std::make_shared<engine::FlatHeightField>(0.0f));
  auto record = Record();
  // 185 + 3 × 5 = 200.
  SetBuff(*record, MetaItemSo::BuffType::Speed, 3.0f);  // 200
  Player& hero = MakePlayer(record);
  SettleInLight(hero);
  input.SetKey(engine::InputSystem::Key::Up, true);
  Frames(50);  // one second: 200 × 0.02 s step = 4 units toward screen up (+z)
  EXPECT_NEAR(hero.Position().z, 4.0f, 0.2f);
  EXPECT_NEAR(hero.Position().x, 0.0f, 1e-3f);
  EXPECT_TRUE(hero.engaged);

  input.SetKey(engine::InputSystem::Key::Up, false);
  // The release needs a frame to be read, so the resting position is taken after these two.
  Frames(2);
  EXPECT_FALSE(hero.engaged) << "letting go disengages";
  const glm::vec3 stopped = hero.Position();
  // Allows for a slight drift, but a hero still walking would cover 1.6 units in these 20 frames.
  Frames(20);
  EXPECT_NEAR(glm::distance(hero.Position(), stopped), 0.0f, 0.05f);

  hero.joystickEnabled = false;  // the arrival holds the hero
  // A different key from before: movement would show on x, where the hero has not moved so far.
  input.SetKey(engine::InputSystem::Key::Right, true);
  Frames(20);
  EXPECT_NEAR(hero.Position().x, stopped.x, 0.05f);
}

TEST_F(PlayerTest, TheGuidanceWaitsItsDelayCappedAtFourSecondsThenPoints) {
  struct Case {
    const char* name;
    int wayTime;
    std::set<Onboarding> pending;
    std::optional<float> forced;
    float expectedDelay;
    int expectedWayTime;
  };
  // The unforced wait is the smaller of wayTime + 3 and 4 seconds, so 0 waits 3 and 3 waits 4.
  // Once the pointer shows, the count goes up by 3 and stops at 10: 5 becomes 8, and 9 becomes 10.
  // A forced delay or a pending onboarding step changes the wait but not this count.
  const Case cases[] = {
      {"a fresh structure waits wayTime + 3", 0, {}, std::nullopt, 3.0f, 3},
      {"one guided to before still waits at most 4 s", 3, {}, std::nullopt, 4.0f, 6},
      {"the wait count stops at 10", 9, {}, std::nullopt, 4.0f, 10},
      {"a forced delay replaces the wait", 9, {}, 0.5f, 0.5f, 10},
      {"a forced delay is capped too", 0, {}, 9.0f, 4.0f, 3},
      {"while upgrades are taught", 5, {Onboarding::MoreToUpgrade}, std::nullopt, 0.25f, 8},
      {"the last onboarding assist", 5, {Onboarding::LastAssist}, std::nullopt, 0.25f, 8},
  };
  Player& hero = MakePlayer(Record());
  for (const Case& c : cases) {
    playerLinks.pending = c.pending;
    Signpost& post = MakeSignpost(c.wayTime);
    hero.AssistTo(post, c.forced);
    // Stops two frames short of the wait and later goes two frames past it. For 3 seconds that is
    // frame 148, then frame 152.
    Frames(static_cast<int>(std::lround(c.expectedDelay / 0.02f)) - 2);
    EXPECT_FALSE(PointsAt(hero, post)) << c.name << ": still waiting";
    // The count must not rise when the guidance is requested, only when it points.
    EXPECT_EQ(post.structureData->wayTime, c.wayTime) << c.name;
    Frames(4);
    EXPECT_TRUE(PointsAt(hero, post)) << c.name << ": points once the wait is over";
    EXPECT_EQ(post.structureData->wayTime, c.expectedWayTime) << c.name;
    EXPECT_FALSE(playerLinks.pending.contains(Onboarding::LastAssist)) << c.name << ": the last assist is done";
    // Hides the pointer, so the next case cannot pass on a leftover one.
    hero.StopAssists();
  }

  // A second request replaces the first wait.
  playerLinks.pending.clear();
  Signpost& first = MakeSignpost(0);
  Signpost& second = MakeSignpost(0, glm::vec3(-5.0f, 0.0f, 0.0f));
  hero.AssistTo(first);
  hero.AssistTo(second, 1.0f);
  // Four seconds, longer than the 3 the first request would have waited, so a surviving first wait
  // would have shown itself by now.
  Frames(200);
  EXPECT_TRUE(PointsAt(hero, second));
  EXPECT_EQ(first.structureData->wayTime, 0) << "the replaced wait never guided";
}

TEST_F(PlayerTest, StoppingTheGuidanceOrDepositingHidesThePointer) {
  Player& hero = MakePlayer(Record());
  Signpost& post = MakeSignpost(0);
  hero.AssistTo(post, 0.1f);
  Frames(10);
  ASSERT_TRUE(PointsAt(hero, post));
  hero.StopAssists();
  EXPECT_FALSE(hero.terrainWaypoint->Shown());

  hero.AssistTo(post, 0.1f);
  // Comes before any frame has passed, so the request is cancelled while still waiting.
  hero.StopAssists();
  Frames(20);
  EXPECT_FALSE(hero.terrainWaypoint->Shown()) << "a cancelled wait never points";
  // 3 comes from the first guidance. Had the cancelled wait run out, it would be 6.
  EXPECT_EQ(post.structureData->wayTime, 3);

  hero.AssistTo(post, 0.1f);
  Frames(10);
  ASSERT_TRUE(PointsAt(hero, post));
  hero.OnDeploy();  // the load went down: the hero is on its way
  EXPECT_FALSE(hero.terrainWaypoint->Shown());
  // Depositing also leaves no wait behind that could bring the pointer back.
  EXPECT_FALSE(hero.AssistPending());
}

TEST_F(PlayerTest, ATargetThatLeavesTakesThePointerWithIt) {
  Player& hero = MakePlayer(Record());
  Signpost& gone = MakeSignpost(0);
  hero.AssistTo(gone, 0.5f);
  scene.Destroy(gone.Owner());
  // 0.8 seconds, so the 0.5 second wait runs out with its target already gone.
  Frames(40);
  EXPECT_FALSE(hero.terrainWaypoint->Shown()) << "leaving during the wait, it is never pointed at";

  Signpost& hidden = MakeSignpost(0);
  hero.AssistTo(hidden, 0.1f);
  Frames(10);
  ASSERT_TRUE(PointsAt(hero, hidden));
  // Deactivated, not destroyed: the object still exists, and the pointer has to let go of it all
  // the same.
  hidden.Owner().SetActive(false);
  Frames(2);
  EXPECT_FALSE(hero.terrainWaypoint->Shown()) << "leaving after, the pointer goes with it";
}

}  // namespace

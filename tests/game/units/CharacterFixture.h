#pragma once
// A small scene for character, sensor and evolver tests: resident pools for the tool models, the
// tool shadow and the health bar, a tool table whose capacities a test sets, a world, and links
// whose world range and unlocked tool a test sets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "game/foundation/SSingleton.h"
#include "game/units/Character.h"
#include "game/units/Evolver.h"
#include "game/units/ICharacterLinks.h"
#include "game/units/IHealthBar.h"
#include "game/units/Tool.h"
#include "game/units/UnitSensor.h"
#include "game/world/IWorldLinks.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"
#include "support/PooledSceneFixture.h"

// A health bar that remembers what it was told.
class FakeHealthBar : public engine::Component, public IHealthBar {
 public:
  float fill = -1.0f;
  std::string text;
  int fades = 0;
  void ResetBar() override { text.clear(); }
  void Follow(engine::Transform&, bool) override {}
  void SetFill(float value, bool) override { fill = value; }
  void SetText(const std::string& value) override { text = value; }
  void FadeOut(float, std::function<void()>) override { ++fades; }
  void CancelFade() override {}
};

// A character whose health, damage and death pay-out a test reads.
class TestCharacter : public Character {
 public:
  float maxHealth = 10.0f;
  float damage = 1.0f;
  int deaths = 0;
  int paid = 0;
  int despawns = 0;
  int begins = 0;
  int ends = 0;
  bool despawnOnDeath = false;
  /// Runs as the death begins, before the base death (where a real unit's own death code runs).
  std::function<void()> onDeathStart;
  float MaxHealth() const override { return maxHealth; }
  float BaseDamage() const override { return damage; }
  void OnDeath(Unit* killedBy) override {
    if (onDeathStart) onDeathStart();
    Character::OnDeath(killedBy);
    ++deaths;
    ++paid;  // what a real unit pays when it dies (gems, a pickable)
    if (despawnOnDeath) OnDespawn();
  }
  void OnDespawn() override {
    ++despawns;
    Character::OnDespawn();
  }
  void OnInteractionBeginByOtherUnit(Unit&) override { ++begins; }
  void OnInteractionEndByOtherUnit(Unit&) override { ++ends; }
};

// An evolver that counts its capacity hooks.
class TestEvolver : public Evolver {
 public:
  float hitRate = 1.0f;
  int reached = 0;
  int full = 0;
  int deploys = 0;
  int empties = 0;
  float BaseHitRate() const override { return hitRate; }
  void OnCapacityReached() override { ++reached; }
  void OnCapacityFull() override { ++full; }
  void OnDeploy() override { ++deploys; }
  void OnCapacityEmpty() override { ++empties; }
};

// A unit that only records what is done to it.
class TestTarget : public Fillable {
 public:
  int begins = 0;
  int ends = 0;
  std::vector<float> hits;
  void OnInteractionBeginByOtherUnit(Unit&) override { ++begins; }
  void OnInteractionEndByOtherUnit(Unit&) override { ++ends; }
  bool OnGetHitByOtherUnit(Unit&, float damage, float, glm::vec3) override {
    hits.push_back(damage);
    return true;
  }
  int EmptyCapacity() const override { return 100; }
};

struct TestLinks : ICharacterLinks {
  ToolType maxUnlocked = ToolType::Tool1;
  int collected = 0;
  ToolType MaxToolTypeUnlocked() const override { return maxUnlocked; }
  void OnResourceCollected(int amount) override { collected += amount; }
};

struct TestWorldLinks : IWorldLinks {
  ToolType minTool = ToolType::Tool1;
  ToolType MinToolOfWorld() const override { return minTool; }
};

struct CharacterFixture : PooledSceneFixture {
  CharacterFixture() : PooledSceneFixture(11) {}

  TestLinks links;
  TestWorldLinks worldLinks;

  void SetUp() override {
    PooledSceneFixture::SetUp();
    auto model = [](engine::GameObject& root) {
      root.AddComponent<UnitModel>();
      root.GetTransform().SetLocalScale(glm::vec3(1.0f));
    };
    for (int t = 0; t <= static_cast<int>(ToolType::ToolSaber); ++t)
      Author(static_cast<Pool>(static_cast<int>(Pool::Tool1) + t), model);
    Author(Pool::ToolShadow, [](engine::GameObject&) {});
    Author(Pool::HealthBar, [](engine::GameObject& root) { root.AddComponent<FakeHealthBar>(); });

    data.unitRules.resize(EnumCount<UnitType>());
    for (auto& rule : data.unitRules) rule.healDuration = 1.0f;
    data.unitRules[static_cast<int>(UnitType::Minion)].canDoTransactionWith = {UnitType::Room};
    data.unitRules[static_cast<int>(UnitType::Player)].canDoTransactionWith = {UnitType::Room};
    data.toolDatabase.datas.resize(31);
    data.enemyDatabase.datas.resize(31);
    for (int t = 0; t < 31; ++t) data.toolDatabase.datas[static_cast<std::size_t>(t)].toolType = static_cast<ToolType>(t);
    for (int i = 0; i < EnumCount<UnitType>(); ++i) {
      data.fightStartSyncSettings[static_cast<UnitType>(i)] = UnitBool::Dont;
      data.dispatchAnimationSettings[static_cast<UnitType>(i)] = InteractionType::Idle;
    }
    data.gameVisualData.healthIconInser = "<icon=heart>";
    SSingleton<VisualData>::THIS = &data.gameVisualData;
    ICharacterLinks::THIS = &links;
    IWorldLinks::THIS = &worldLinks;
    LevelManager::CinematicLevel = false;
    UnitSensor::Clear();

    MakeWorld();
  }
  void TearDown() override {
    SSingleton<VisualData>::THIS = nullptr;
    ICharacterLinks::THIS = nullptr;
    IWorldLinks::THIS = nullptr;
    LevelManager::CinematicLevel = false;
    UnitSensor::Clear();
    PooledSceneFixture::TearDown();
  }
  void SetCapacity(ToolType type, int capacity) {
    data.toolDatabase.datas[static_cast<std::size_t>(type)].baseCapacity = capacity;
  }

  /// A character of `type` with `hp` of its maximum, its sensor on a child object.
  template <class T = TestCharacter>
  T& MakeCharacter(UnitType type, float hp, glm::vec3 position = glm::vec3(0.0f),
                   std::vector<UnitType> senses = {UnitType::Resource, UnitType::Enemy}) {
    engine::GameObject& object = scene.CreateObject("Character");
    T& character = object.AddComponent<T>();
    UnitSensor& sensor = scene.CreateObject("Sensor", &object).AddComponent<UnitSensor>();
    sensor.unitTypes = std::move(senses);
    character.unitSensor = sensor;
    character.SetData(std::make_shared<CharacterData>(type, position, true, 0, hp));
    return character;
  }
  /// A unit handed out by the pool of `record`'s type (so its despawn returns it there) and bound
  /// to `record`; a character gets a sensor on a child object.
  template <class T>
  T& SpawnPooled(std::shared_ptr<UnitData> record) {
    const Pool key = record->TypePoolKey();
    if (pools.poolDatas[static_cast<std::size_t>(key)].prefab.assetReference.empty())
      Author(key, [](engine::GameObject& root) {
        T& unit = root.AddComponent<T>();
        if constexpr (std::is_base_of_v<Character, T>)
          unit.unitSensor = root.GetScene().CreateObject("Sensor", &root).template AddComponent<UnitSensor>();
      });
    engine::GameObject* object = PoolManager::Spawn(key);
    EXPECT_NE(object, nullptr);
    T& unit = *object->GetComponent<T>();
    unit.SetData(std::move(record));
    return unit;
  }
  /// A unit of `type` at `position` that records what is done to it.
  TestTarget& MakeTarget(UnitType type, glm::vec3 position = glm::vec3(0.0f)) {
    TestTarget& target = scene.CreateObject("Target").AddComponent<TestTarget>();
    target.SetData(std::make_shared<UnitData>(type, position, true));
    return target;
  }
  /// An evolver of `type` carrying `toolType` and `current`, with a tool that plays motions.
  TestEvolver& MakeEvolver(UnitType type, ToolType toolType, int current, float hp = 10.0f) {
    engine::GameObject& object = scene.CreateObject("Evolver");
    TestEvolver& evolver = object.AddComponent<TestEvolver>();
    evolver.tool = Tool::AddTo(object);
    UnitSensor& sensor = scene.CreateObject("Sensor", &object).AddComponent<UnitSensor>();
    sensor.unitTypes = {UnitType::Resource, UnitType::Enemy, UnitType::Room};
    evolver.unitSensor = sensor;
    evolver.SetData(std::make_shared<EvolverData>(toolType, current, type, glm::vec3(0.0f), true, hp));
    return evolver;
  }
};

#pragma once
// A small world for unit, transaction and registry tests: a scene with pools for the unit types the
// tests spawn (resident, so spawns are immediate), one late-loaded model pool whose loads complete
// two frames after the ask, a rules table, a hero that lives in the scene, and the world itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/units/PlayerData.h"
#include "game/units/ResourceData.h"
#include "game/world/Fillable.h"
#include "game/world/OutpostType.h"
#include "game/world/World.h"
#include "support/PooledSceneFixture.h"

// A unit whose capacities and hooks a test sets directly.
class TestUnit : public Fillable {
 public:
  int load = 0;
  int max = 0;
  int room = 0;
  int received = 0;
  int ticks = 0;
  int postSpawn = 0;
  bool special = false;
  int domination = 0;
  Pool modelKey = Pool::Image;
  std::function<void(TestUnit&)> onTick;

  void SetData(std::shared_ptr<UnitData> data) override {
    Fillable::SetData(std::move(data));
    ticks = postSpawn = 0;  // a clone reused from its pool counts for its new record only
    World* world = World::THIS;
    if (!world) return;
    // As the concrete classes do: each registers itself when bound.
    switch (GetUnitType()) {
      case UnitType::Resource: world->RegisterAsResource(*this); break;
      case UnitType::Room: world->RegisterRoom(*this); break;
      case UnitType::Outpost: world->JoinAsOutpost(*this); break;
      default: break;
    }
  }
  Pool GetSpawnKey() const override { return modelKey; }
  bool InSpecialForm() const override { return special; }
  int GetDominationLevel() const override { return domination; }
  int LoadedCapacity() const override { return load; }
  int MaxCapacity() const override { return max; }
  int EmptyCapacity() const override { return room; }
  void OnTransaction(Unit* other, int amount, bool transactional, bool rv) override {
    (void)other, (void)transactional, (void)rv;
    if (amount < 0) {
      load += amount;
    } else {
      received += amount;
      room -= amount;
    }
  }
  void OnTick() override {
    ++ticks;
    if (onTick) onTick(*this);
  }
  void OnPostSpawnEndFrame() override { ++postSpawn; }
};

struct WorldFixture : PooledSceneFixture {
  WorldFixture() : PooledSceneFixture(7) {}

  TestUnit* hero = nullptr;

  void SetUp() override {
    PooledSceneFixture::SetUp();
    auto unit = [](engine::GameObject& root) { root.AddComponent<TestUnit>(); };
    auto plain = [](engine::GameObject&) {};
    for (Pool key : {Pool::Resource, Pool::Room, Pool::Outpost, Pool::Pickable, Pool::House, Pool::Farm, Pool::Minion,
                     Pool::Dragon, Pool::Enemy})
      Author(key, unit, false);
    Author(Pool::DiscoveryPoint, plain, false);
    Author(Pool::Resource1, plain, true);  // a model that takes two frames to load

    data.unitRules.resize(EnumCount<UnitType>());
    data.unitRules[static_cast<int>(UnitType::Player)].canDoTransactionWith = {UnitType::Room, UnitType::Outpost};
    data.unitRules[static_cast<int>(UnitType::Minion)].canDoTransactionWith = {UnitType::Room};
    data.outpostDatabase.datas.resize(EnumCount<OutpostType>());
    for (auto& row : data.outpostDatabase.datas) row.capacity = 10;

    MakeWorld();
    world->unitParent = scene.CreateObject("Units").GetHandle();
    hero = &scene.CreateObject("Hero").AddComponent<TestUnit>();
    hero->SetData(std::make_shared<PlayerData>());
    world->player = hero;
  }
  /// Runs frames until `done` holds or `limit` frames passed; true when it held.
  bool FramesUntil(int limit, const std::function<bool()>& done) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      scene.Frame(0.02f);
    }
    return done();
  }
  /// A world record holding `records`, bound to the world.
  std::shared_ptr<WorldData> Bind(std::vector<std::shared_ptr<UnitData>> records, int houseLevel = 1) {
    auto record = std::make_shared<WorldData>();
    record->houseLevel = houseLevel;
    record->unitDatas = std::move(records);
    world->SetSavedData(record);
    return record;
  }
  static std::shared_ptr<ResourceData> ResourceAt(float x, float z, int current = 5) {
    auto r = std::make_shared<ResourceData>(ResourceType::Resource1, false, current, false);
    r->position = {x, 0.0f, z};
    r->discovered = true;
    return r;
  }
  static TestUnit& AsTest(Unit* unit) { return *static_cast<TestUnit*>(unit); }
};

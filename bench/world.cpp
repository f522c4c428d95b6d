// World costs: the one-second tick over every unit, and one frame of a world in which ten carriers
// hand their loads over at once (value arrives at once: the flights are measured with their own
// code). Worlds of 300 units (the largest authored world) and 3 000 (ten times larger).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/BenchScene.h"
#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/TemplateRegistry.h"
#include "game/foundation/GameData.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/units/ResourceData.h"
#include "game/units/PlayerData.h"
#include "game/world/Fillable.h"
#include "game/world/RoomData.h"
#include "game/world/World.h"

namespace {

// A resource node that regrows on its tick, or a carrier and a store when used in transactions.
class BenchUnit : public Fillable {
 public:
  int load = 0, max = 0, room = 0;
  bool special = false;
  void SetData(std::shared_ptr<UnitData> data) override {
    Fillable::SetData(std::move(data));
    if (GetUnitType() == UnitType::Resource && World::THIS) {
      World::THIS->RegisterAsResource(*this);
      World::THIS->RegisterAsLowestResource(*this);
    }
  }
  bool InSpecialForm() const override { return special; }
  int LoadedCapacity() const override { return load; }
  int MaxCapacity() const override { return max; }
  int EmptyCapacity() const override { return room; }
  void OnTransaction(Unit*, int amount, bool, bool) override {
    if (amount < 0)
      load += amount;
    else
      room -= amount;
  }
  void OnTick() override {
    ResourceData* r = DataAs<ResourceData>();
    if (r && r->ConsumedAll() && World::IsTimePassed(r->rebornAt)) r->current = 5;
  }
};

struct BenchWorld : BenchScene {
  World* world = nullptr;
  BenchUnit* hero = nullptr;
  std::vector<BenchUnit*> carriers;

  explicit BenchWorld(int units) : BenchScene(3) {
    // A pool holds at most 999 live clones, so the crowd is spread over several unit kinds.
    for (Pool key : {Pool::Resource, Pool::Enemy, Pool::Creature, Pool::Pickable, Pool::Effigy, Pool::Room,
                     Pool::Minion})
      Author(key, [](engine::GameObject& r) { r.AddComponent<BenchUnit>(); });
    data.unitRules[static_cast<int>(UnitType::Minion)].canDoTransactionWith = {UnitType::Room};
    world = &scene.CreateObject("World").AddComponent<World>();
    World::THIS = world;
    world->unitParent = scene.CreateObject("Units").GetHandle();
    hero = &scene.CreateObject("Hero").AddComponent<BenchUnit>();
    hero->SetData(std::make_shared<PlayerData>());
    hero->special = true;  // the tick's costliest case: every used-up node is brought forward
    world->player = hero;

    auto record = std::make_shared<WorldData>();
    // A quarter resource nodes (half of them used up), the rest other units.
    const UnitType others[] = {UnitType::Enemy, UnitType::Creature, UnitType::Pickable, UnitType::Effigy};
    for (int i = 0; i < units; ++i) {
      const glm::vec3 position(static_cast<float>(i % 60), 0.0f, static_cast<float>(i / 60));
      if (i % 4 == 0) {
        auto r = std::make_shared<ResourceData>(ResourceType::Resource1, false, i % 8 == 0 ? 0 : 5, false);
        r->position = position;
        r->discovered = true;
        r->rebornAt = clock->NowTicks() + engine::Clock::SecondsToTicks(1e6);
        record->unitDatas.push_back(r);
      } else {
        record->unitDatas.push_back(std::make_shared<UnitData>(others[i % 4 == 1 ? 0 : i % 4 == 2 ? 1 : (i / 4) % 2 + 2], position, true));
      }
    }
    world->SetSavedData(record);
    scene.Frame(0.02f);
  }
  ~BenchWorld() {
    SSingleton<GameData>::THIS = nullptr;
    World::THIS = nullptr;
  }

  // Ten workers, each at its own store, handing over loads that never run out.
  void StartTransactions() {
    for (int i = 0; i < 10; ++i) {
      auto store = std::make_shared<RoomData>(glm::vec3(static_cast<float>(i), 0.0f, -5.0f), RoomType::Room1);
      Unit* room = world->SpawnUnit(store);
      auto carrierRecord = std::make_shared<UnitData>(UnitType::Minion, glm::vec3(static_cast<float>(i), 0.0f, -4.0f), true);
      Unit* carrier = world->SpawnUnit(carrierRecord);
      auto* c = static_cast<BenchUnit*>(carrier);
      auto* r = static_cast<BenchUnit*>(room);
      c->max = 1000;
      c->load = 1 << 30;
      r->room = 1 << 30;
      World::StartTransaction(*c, *r);
      carriers.push_back(c);
    }
  }
};

void WorldTick(benchmark::State& state) {
  BenchWorld bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.world->TickUnits();
    benchmark::DoNotOptimize(bench.world->Units.data());
  }
  state.counters["units"] = static_cast<double>(bench.world->Units.size());
}
BENCHMARK(WorldTick)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

void WorldFrameWithTenTransactions(benchmark::State& state) {
  BenchWorld bench(static_cast<int>(state.range(0)));
  bench.StartTransactions();
  for (auto _ : state) bench.scene.Frame(0.02f);
  state.counters["units"] = static_cast<double>(bench.world->Units.size());
}
BENCHMARK(WorldFrameWithTenTransactions)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

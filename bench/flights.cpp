// Icon flight costs: one frame (fixed step, update, routines, tweens, flights) of a world in which
// ten carriers hand their loads to their stores as flying icons, about 500 in the air at once,
// the icons taken from and returned to the shared image pool. Worlds of 300 units (the largest
// authored world) and 3 000 (ten times larger).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchScene.h"
#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/GameData.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/ui/ResourceFlights.h"
#include "game/units/PlayerData.h"
#include "game/world/Fillable.h"
#include "game/world/RoomData.h"
#include "game/world/World.h"

namespace {

// A carrier with a load that never runs out, or a store with room that never fills.
class Endless : public Fillable {
 public:
  int LoadedCapacity() const override { return 1 << 30; }
  int MaxCapacity() const override { return 1000; }
  int EmptyCapacity() const override { return 1 << 30; }
  void OnTransaction(Unit*, int, bool, bool) override {}
};

struct FlightWorld : BenchScene {
  World* world = nullptr;
  ResourceFlights* flights = nullptr;

  explicit FlightWorld(int units) : BenchScene(5) {
    Author(Pool::Image, [](engine::GameObject& r) {
      r.AddComponent<engine::RectTransform>();
      r.AddComponent<engine::Image>();
    });
    // A pool holds at most 999 live clones, so the crowd is spread over several kinds.
    for (Pool key : {Pool::Enemy, Pool::Creature, Pool::Pickable, Pool::Effigy, Pool::Room, Pool::Minion})
      Author(key, [](engine::GameObject& r) { r.AddComponent<Endless>(); });
    data.unitRules[static_cast<int>(UnitType::Minion)].canDoTransactionWith = {UnitType::Room};
    // A chunk of 20 (ten icons) every 0.28 s per carrier keeps about 500 icons in the air.
    data.deploySettings.deployDuration = 14.0f;

    flights = &AddIconFlights();

    world = &scene.CreateObject("World").AddComponent<World>();
    World::THIS = world;
    world->unitParent = scene.CreateObject("Units").GetHandle();
    Unit* hero = &scene.CreateObject("Hero").AddComponent<Endless>();
    hero->SetData(std::make_shared<PlayerData>());
    world->player = hero;
    auto record = std::make_shared<WorldData>();
    const UnitType kinds[] = {UnitType::Enemy, UnitType::Creature, UnitType::Pickable, UnitType::Effigy};
    for (int i = 0; i < units - 20; ++i)
      record->unitDatas.push_back(std::make_shared<UnitData>(
          kinds[i % 4], glm::vec3(static_cast<float>(i % 60), 0.0f, static_cast<float>(i / 60)), true));
    world->SetSavedData(record);
    for (int i = 0; i < 10; ++i) {
      const float x = static_cast<float>(i) * 3.0f;
      Unit* store = world->SpawnUnit(std::make_shared<RoomData>(glm::vec3(x, 0.0f, -8.0f), RoomType::Room1));
      Unit* carrier = world->SpawnUnit(std::make_shared<UnitData>(UnitType::Minion, glm::vec3(x, 0.0f, -4.0f), true));
      World::StartTransaction(*carrier, *store);
    }
    for (int i = 0; i < 150; ++i) scene.Frame(0.02f);  // until arrivals keep pace with departures
  }
  ~FlightWorld() {
    IResourceFlights::Settle();
    UIEmitter::SpawnFunction = nullptr;
    UIEmitter::DespawnFunction = nullptr;
    SSingleton<GameData>::THIS = nullptr;
    World::THIS = nullptr;
  }
};

void FrameWithFlights(benchmark::State& state) {
  FlightWorld bench(static_cast<int>(state.range(0)));
  double icons = 0.0;
  for (auto _ : state) {
    bench.scene.Frame(0.02f);
    icons += bench.flights->iconEmitter->AliveCount();
  }
  state.counters["units"] = static_cast<double>(bench.world->Units.size());
  state.counters["icons_in_flight"] = icons / static_cast<double>(state.iterations());
  state.counters["value_in_flight"] = static_cast<double>(bench.flights->ValueInFlight());
}
BENCHMARK(FrameWithFlights)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

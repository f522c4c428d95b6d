// Harvest costs: one frame (fixed step, update, tweens) of a world in which a resource node is hit
// every frame (fifty hits a second: the hero and a crowd of workers in fever), each hit throwing
// its stock as fragments that fly their arc, are collected and pay the hitter; the counter tells
// how many fragments were in the air. Worlds of 300 nodes (the largest authored world) and 900 (a
// pool holds at most 999 live clones), three units apart as authored worlds place them; used-up
// nodes regrow at a world tick every four seconds. And five nodes hit at once (the hero and four
// workers swinging together, every half second), their fragments landing as icons that fly to the
// hitter, among 300 and 3 000 units (250 nodes and a crowd of other kinds, as a pool holds at most
// 999 live clones): the frame of the blows, and the half second that follows them.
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
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/ui/ResourceFlights.h"
#include "game/ui/UIEmitter.h"
#include "game/units/HarvestTemplates.h"
#include "game/units/PlayerData.h"
#include "game/units/Resource.h"
#include "game/world/Fillable.h"
#include "game/world/IResourceFlights.h"
#include "game/world/World.h"

namespace {

// A hero whose load never fills.
class Bottomless : public Fillable {
 public:
  int GetDominationLevel() const override { return 0; }
  int EmptyCapacity() const override { return 1 << 30; }
  void OnTransaction(Unit*, int, bool, bool) override {}
};

// A unit of the crowd around the nodes: it stands and does nothing.
class Bystander : public Unit {};

struct HarvestWorld : BenchScene {
  static constexpr float kDamage = 3.0f;

  int hitsPerFrame = 1;
  ResourceFlights* flights = nullptr;

  SaveManagerCore saves;
  World* world = nullptr;
  Bottomless* hero = nullptr;
  std::vector<Resource*> nodes;
  std::size_t next = 0;
  int frame = 0;

  // `count` nodes, and `crowd` units of other kinds around them; with `iconFlights`, landed
  // fragments fly to the hitter as icons over the screen instead of paying it at once.
  explicit HarvestWorld(int count, int crowd = 0, int hits = 1, bool iconFlights = false)
      : BenchScene(9), hitsPerFrame(hits) {
    RegisterHarvestTemplates(registry, "Unit/");
    for (Pool key : {Pool::Resource, Pool::Fragment})
      pools.poolDatas[static_cast<std::size_t>(key)].prefab.assetReference = "Unit/" + std::string(PoolName(key));
    for (Pool key : {Pool::Resource1, Pool::Fragment0, Pool::FragmentMeta})
      Author(key, [](engine::GameObject& root) { root.AddComponent<UnitModel>(); });
    // The regrowth bar a used-up node shows: an object that draws nothing.
    Author(Pool::ProgressbarWithLevel, [](engine::GameObject&) {});

    data.resourceDatabase.datas.resize(EnumCount<ResourceType>());
    data.resourceDatabase.datas[0].capacity = 19;
    data.toolDatabase.datas.resize(EnumCount<ToolType>());
    data.levels.resize(1);
    SSingleton<VisualData>::THIS = &data.gameVisualData;
    saves.SaveData = std::make_shared<SaveData>();
    saves.SaveData->globalPlayerData = std::make_shared<MetaGlobalPlayerData>();
    SaveManagerCore::THIS = &saves;

    if (iconFlights) {
      Author(Pool::Image, [](engine::GameObject& r) {
        r.AddComponent<engine::RectTransform>();
        r.AddComponent<engine::Image>();
      });
      flights = &AddIconFlights();
      // The first breaks' gems land in a counter of their own.
      flights->onMetaCoinArrive = [](int, bool) {};
    }
    const UnitType kinds[] = {UnitType::Enemy, UnitType::Creature, UnitType::Pickable, UnitType::Effigy};
    for (UnitType kind : kinds)
      Author(PoolFromName(EnumName(kind)).value(), [](engine::GameObject& r) { r.AddComponent<Bystander>(); });

    world = &scene.CreateObject("World").AddComponent<World>();
    World::THIS = world;
    world->unitParent = scene.CreateObject("Units").GetHandle();
    world->fragmentParent = scene.CreateObject("Fragments").GetHandle();
    hero = &scene.CreateObject("Hero").AddComponent<Bottomless>();
    hero->SetData(std::make_shared<PlayerData>());
    world->player = hero;

    auto record = std::make_shared<WorldData>();
    for (int i = 0; i < count; ++i) {
      auto node = std::make_shared<ResourceData>(ResourceType::Resource1, true, 19, false);
      node->position = {static_cast<float>(i % 30) * 3.0f, 0.0f, static_cast<float>(i / 30) * 3.0f};
      node->discovered = true;
      record->unitDatas.push_back(node);
    }
    for (int i = 0; i < crowd; ++i)
      record->unitDatas.push_back(std::make_shared<UnitData>(
          kinds[i % 4], glm::vec3(static_cast<float>(i % 60), 0.0f, 20.0f + static_cast<float>(i / 60)), true));
    world->SetSavedData(record);
    for (Unit* unit : world->Units)
      if (auto* node = dynamic_cast<Resource*>(unit)) nodes.push_back(node);
    for (int i = 0; i < 120; ++i) Step();  // the fragments in the air reach their steady number
  }
  ~HarvestWorld() {
    IResourceFlights::Settle();
    UIEmitter::SpawnFunction = nullptr;
    UIEmitter::DespawnFunction = nullptr;
    SSingleton<GameData>::THIS = nullptr;
    SSingleton<VisualData>::THIS = nullptr;
    SaveManagerCore::THIS = nullptr;
    World::THIS = nullptr;
    PoolManager::THIS = nullptr;
  }

  void Step() {
    for (int h = 0; h < hitsPerFrame && !nodes.empty(); ++h) {
      Resource* node = nodes[next++ % nodes.size()];
      node->OnGetHitByOtherUnit(*hero, kDamage, kDamage, node->Position());
    }
    // Every four seconds the used-up nodes grow back.
    if (++frame % 200 == 0) {
      clock->Advance(120.0);
      world->TickUnits();
    }
    scene.Frame(0.02f);
  }
};

void FrameWithAHitAndItsFragments(benchmark::State& state) {
  HarvestWorld harvest(static_cast<int>(state.range(0)));
  for (auto _ : state) harvest.Step();
  state.counters["fragments"] = static_cast<double>(PoolManager::THIS->LiveCount(Pool::Fragment));
}

// Five nodes hit at once every half second (the hero and four workers swinging together, 25
// frames apart), among `units` units in all; `hitFrameOnly` times only the frame of the blows,
// else the whole half second is timed and a frame's share reported.
constexpr int kSwingFrames = 25;
void FiveNodesHitAtOnce(benchmark::State& state, bool hitFrameOnly) {
  constexpr int kNodes = 250;
  const int units = static_cast<int>(state.range(0));
  HarvestWorld harvest(kNodes, units - kNodes, 0, true);
  double icons = 0.0;
  double fragments = 0.0;
  for (auto _ : state) {
    harvest.hitsPerFrame = 5;
    harvest.Step();
    harvest.hitsPerFrame = 0;
    if (hitFrameOnly) state.PauseTiming();
    for (int f = 1; f < kSwingFrames; ++f) {
      harvest.Step();
      if (f == kSwingFrames / 2) {
        icons += harvest.flights->iconEmitter->AliveCount();
        fragments += PoolManager::THIS->LiveCount(Pool::Fragment);
      }
    }
    if (hitFrameOnly) state.ResumeTiming();
  }
  const auto swings = static_cast<double>(state.iterations());
  state.counters["units"] = static_cast<double>(harvest.world->Units.size());
  // Midway between two swings.
  state.counters["fragments"] = fragments / swings;
  state.counters["icons_in_flight"] = icons / swings;
  if (!hitFrameOnly)
    state.counters["per_frame_us"] =
        benchmark::Counter(static_cast<double>(kSwingFrames) * swings, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void FrameOfFiveNodesHitAtOnce(benchmark::State& state) { FiveNodesHitAtOnce(state, true); }
void HalfSecondAfterFiveNodesHitAtOnce(benchmark::State& state) { FiveNodesHitAtOnce(state, false); }

}  // namespace

BENCHMARK(FrameWithAHitAndItsFragments)->Arg(300)->Arg(900)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfFiveNodesHitAtOnce)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(HalfSecondAfterFiveNodesHitAtOnce)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

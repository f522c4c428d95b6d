// Harvest costs: one frame (fixed step, update, tweens) of a world in which a resource node is hit
// every frame (fifty hits a second: the hero and a crowd of workers in fever), each hit throwing
// its stock as fragments that fly their arc, are collected and pay the hitter; the counter tells
// how many fragments were in the air. Worlds of 300 nodes (the largest authored world) and 900 (a
// pool holds at most 999 live clones), three units apart as authored worlds place them; used-up
// nodes regrow at a world tick every four seconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchScene.h"
#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/TemplateRegistry.h"
#include "game/foundation/GameData.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/units/HarvestTemplates.h"
#include "game/units/PlayerData.h"
#include "game/units/Resource.h"
#include "game/world/Fillable.h"
#include "game/world/World.h"

namespace {

// A hero whose load never fills.
class Bottomless : public Fillable {
 public:
  int GetDominationLevel() const override { return 0; }
  int EmptyCapacity() const override { return 1 << 30; }
  void OnTransaction(Unit*, int, bool, bool) override {}
};

struct HarvestWorld : BenchScene {
  static constexpr int kHitsPerFrame = 1;
  static constexpr float kDamage = 3.0f;

  SaveManagerCore saves;
  World* world = nullptr;
  Bottomless* hero = nullptr;
  std::vector<Resource*> nodes;
  std::size_t next = 0;
  int frame = 0;

  explicit HarvestWorld(int count) : BenchScene(9) {
    RegisterHarvestTemplates(registry, "Unit/");
    for (Pool key : {Pool::Resource, Pool::Fragment})
      pools.poolDatas[static_cast<std::size_t>(key)].prefab.assetReference = "Unit/" + std::string(PoolName(key));
    for (Pool key : {Pool::Resource1, Pool::Fragment0, Pool::FragmentMeta})
      Author(key, [](engine::GameObject& root) { root.AddComponent<UnitModel>(); });

    data.resourceDatabase.datas.resize(EnumCount<ResourceType>());
    data.resourceDatabase.datas[0].capacity = 19;
    data.toolDatabase.datas.resize(EnumCount<ToolType>());
    data.levels.resize(1);
    SSingleton<VisualData>::THIS = &data.gameVisualData;
    saves.SaveData = std::make_shared<SaveData>();
    saves.SaveData->globalPlayerData = std::make_shared<MetaGlobalPlayerData>();
    SaveManagerCore::THIS = &saves;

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
    world->SetSavedData(record);
    for (Unit* unit : world->Units)
      if (auto* node = dynamic_cast<Resource*>(unit)) nodes.push_back(node);
    for (int i = 0; i < 120; ++i) Step();  // the fragments in the air reach their steady number
  }
  ~HarvestWorld() {
    SSingleton<GameData>::THIS = nullptr;
    SSingleton<VisualData>::THIS = nullptr;
    SaveManagerCore::THIS = nullptr;
    World::THIS = nullptr;
    PoolManager::THIS = nullptr;
  }

  void Step() {
    for (int h = 0; h < kHitsPerFrame && !nodes.empty(); ++h) {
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

}  // namespace

BENCHMARK(FrameWithAHitAndItsFragments)->Arg(300)->Arg(900)->Unit(benchmark::kMicrosecond);

// The automation's costs in the real headless game: a frame and a world tick of the first world
// scaled to 300 and 3 000 records, with 5 workers (patrol decisions once a second, closest-node
// searches, harvesting) and 10 farms (production on the tick, stacks up to their limit) in its
// base room, all built and at work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/support/BenchGame.h"
#include "game/foundation/PoolManager.h"
#include "game/guidance/OnboardingManager.h"
#include "game/units/BarrackData.h"
#include "game/units/FarmData.h"
#include "game/units/House.h"
#include "game/units/Minion.h"
#include "game/units/PlayerData.h"
#include "game/world/Room.h"

namespace {

constexpr int kWorkers = 5;
constexpr int kFarms = 10;
// Long enough for the workers to be out and harvesting and the farms to hold products.
constexpr int kWarmUpFrames = 1200;

// The scaled first world, its room holding the barracks and farms in a ring around it.
std::function<void(GameData&)> WorldWithAutomation(std::size_t records) {
  return [records](GameData& data) {
    BenchGame::ScaledFirstWorld(records)(data);
    auto& buildings = data.levels[0].roomData.buildings;
    buildings.clear();
    for (int i = 0; i < kWorkers + kFarms; ++i) {
      const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(kWorkers + kFarms);
      const glm::vec3 at(7.0f * std::cos(angle), 0.0f, 7.0f * std::sin(angle));
      std::shared_ptr<BuildingData> building;
      if (i < kWorkers)
        building = std::make_shared<BarrackData>(BarrackType::SkeletonBarrack1);
      else
        building = std::make_shared<FarmData>(FarmType::Farm1);
      building->position = at;
      building->discovered = true;
      building->usableAt = 1;
      buildings.push_back(building);
    }
  };
}

// Past the tutorial, the age's tools unlocked, so the room stands complete with its buildings,
// which are then all built.
bool BuildAutomation(BenchGame& game) {
  for (auto&& state : OnboardingManager::THIS->SavedData->states) state = false;
  House::UnlockTool(House::MaxToolOfWorld());
  if (PlayerData* hero = World::THIS->GetPlayerData()) hero->toolType = hero->maxTool = House::MaxToolOfWorld();
  auto* room = World::THIS->rooms.empty() ? nullptr : dynamic_cast<Room*>(World::THIS->rooms.front());
  if (!room) return false;
  room->SpawnSubBuildings(false);
  World::THIS->OnAutoCompleteFarmAndBarrack();
  for (int i = 0; i < kWarmUpFrames; ++i) game.Frame();
  int workers = 0;
  for (Unit* unit : World::THIS->Units) workers += dynamic_cast<Minion*>(unit) ? 1 : 0;
  return workers == kWorkers;
}

void Counters(benchmark::State& state) {
  state.counters["units"] = BenchGame::Units();
  state.counters["products"] = static_cast<double>(PoolManager::THIS->LiveCount(Pool::Pickable));
}

void BM_FrameWithWorkersAndFarms(benchmark::State& state) {
  BenchGame game(WorldWithAutomation(static_cast<std::size_t>(state.range(0))));
  if (!game.Ok() || !BuildAutomation(game)) {
    state.SkipWithError("the automation did not start");
    return;
  }
  for (auto _ : state) game.Frame();
  Counters(state);
}
BENCHMARK(BM_FrameWithWorkersAndFarms)->ArgName("records")->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_TickWithWorkersAndFarms(benchmark::State& state) {
  BenchGame game(WorldWithAutomation(static_cast<std::size_t>(state.range(0))));
  if (!game.Ok() || !BuildAutomation(game)) {
    state.SkipWithError("the automation did not start");
    return;
  }
  for (auto _ : state) World::THIS->TickUnits();
  Counters(state);
}
BENCHMARK(BM_TickWithWorkersAndFarms)->ArgName("records")->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// One patrol decision of every worker: the closest node each may take among the world's nodes.
void BM_WorkerSearches(benchmark::State& state) {
  BenchGame game(WorldWithAutomation(static_cast<std::size_t>(state.range(0))));
  if (!game.Ok() || !BuildAutomation(game)) {
    state.SkipWithError("the automation did not start");
    return;
  }
  std::vector<Minion*> workers;
  for (Unit* unit : World::THIS->Units)
    if (auto* worker = dynamic_cast<Minion*>(unit)) workers.push_back(worker);
  for (auto _ : state)
    for (Minion* worker : workers) benchmark::DoNotOptimize(worker->FindClosestResource());
  Counters(state);
}
BENCHMARK(BM_WorkerSearches)->ArgName("records")->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Opponents and animals at play: one frame of the real headless game with 10 enemies fighting
// the hero and 15 creatures fleeing it, in the first world scaled to 300 and 3 000 records. The
// counters tell how many enemies and creatures were still out, so a figure from a fight that
// ended early is told apart.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchGame.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/units/CreatureData.h"
#include "game/units/EnemyData.h"
#include "game/units/Player.h"
#include "game/world/World.h"

namespace {

constexpr int kWarmUpFrames = 300;
constexpr int kEnemies = 10;
constexpr int kCreatures = 15;

int Living(UnitType type) {
  int n = 0;
  for (const Unit* unit : World::THIS->Units) n += unit->GetUnitType() == type && unit->InPlay() ? 1 : 0;
  return n;
}

// Enemies on a ring close around the hero, whose territory is the hero's spot (they close in and
// fight), and creatures on a wider ring (they notice the hero and run).
void Crowd() {
  World* world = World::THIS;
  Unit* hero = world ? world->player.Get() : nullptr;
  if (!hero) return;
  const glm::vec3 at = hero->FlatPosition();
  for (int i = 0; i < kEnemies; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kEnemies;
    const glm::vec3 p = at + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 2.0f;
    auto record = std::make_shared<EnemyData>(ToolType::Tool1, glm::vec2(at.x, at.z), 0, p, false, 0.0f);
    record->Discover();
    world->AddUnitData(record);
    world->SpawnUnit(record);
  }
  for (int i = 0; i < kCreatures; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kCreatures;
    const glm::vec3 p = at + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 3.5f;
    const auto type = static_cast<CreatureType>(i % 3);
    const auto& row = GameDataExtensions::CreatureBaseData(type);
    auto record = std::make_shared<CreatureData>(type, glm::vec2(p.x, p.z), row.capacity, p, true,
                                                 static_cast<float>(row.hp));
    world->AddUnitData(record);
    world->SpawnUnit(record);
  }
}

void BM_RivalsFrame(benchmark::State& state) {
  BenchGame game(BenchGame::ScaledFirstWorld(static_cast<std::size_t>(state.range(0))));
  if (!game.Ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) game.Frame();
  Crowd();
  for (auto _ : state) game.Frame();
  state.counters["units"] = BenchGame::Units();
  state.counters["enemies"] = Living(UnitType::Enemy);
  state.counters["creatures"] = Living(UnitType::Creature);
}
BENCHMARK(BM_RivalsFrame)->ArgName("records")->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

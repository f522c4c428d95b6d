// World loading through the real headless game on the shipped content: the time from asking for a
// world to its first playable frame (LoadCurrentWorld, then one frame), for each of the five
// playable worlds and for a world of 3 000 records, and a world switch to the next and to the
// previous world (which also writes the files of the world being left).
#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"

namespace {

void LoadCurrentWorld(benchmark::State& state, BenchGame& game) {
  game.Settle();
  for (auto _ : state) {
    LevelManager::LoadCurrentWorld(false, false);
    game.Frame();
    state.PauseTiming();
    game.Settle();
    state.ResumeTiming();
  }
  state.counters["units"] = BenchGame::Units();
  state.counters["records"] = BenchGame::Records();
}

void BM_LoadCurrentWorld(benchmark::State& state) {
  BenchGame game;
  if (!game.Ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  game.ClimbTo(static_cast<int>(state.range(0)));
  LoadCurrentWorld(state, game);
}
BENCHMARK(BM_LoadCurrentWorld)->ArgName("level")->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_LoadCurrentWorld3000Records(benchmark::State& state) {
  BenchGame game(BenchGame::ScaledFirstWorld(3000));
  if (!game.Ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  LoadCurrentWorld(state, game);
}
BENCHMARK(BM_LoadCurrentWorld3000Records)->Unit(benchmark::kMillisecond);

// A switch between the second and third worlds; only the measured direction is timed.
void BM_WorldSwitch(benchmark::State& state) {
  const bool next = state.range(0) == 1;
  BenchGame game;
  if (!game.Ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  game.ClimbTo(next ? 2 : 3);
  game.Settle();
  for (auto _ : state) {
    if (next) LevelManager::LoadNextWorld(false);
    else LevelManager::LoadPreviousWorld(false);
    game.Frame();
    state.PauseTiming();
    game.Settle();
    if (next) LevelManager::LoadPreviousWorld(false);
    else LevelManager::LoadNextWorld(false);
    game.Frame();
    game.Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WorldSwitch)->ArgName("next")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

// One frame of the real headless game (the sim's frame: every system, the world, its units and
// their physics), on each shipped world and on the first world scaled to 300, 1 100 and 3 000
// records. "speed" is the simulated time played per second of the machine's time: how many times
// faster than real time the headless game runs.
#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"

namespace {

// Long enough for the world to settle into play (workers out, enemies roaming, nodes regrowing).
constexpr int kWarmUpFrames = 600;

void PlayFrames(benchmark::State& state, BenchGame& game) {
  for (int i = 0; i < kWarmUpFrames; ++i) game.Frame();
  for (auto _ : state) game.Frame();
  state.counters["units"] = BenchGame::Units();
  state.counters["records"] = BenchGame::Records();
  state.counters["speed"] = benchmark::Counter(static_cast<double>(state.iterations()) * BenchGame::kFrame,
                                               benchmark::Counter::kIsRate);
}

void BM_GameFrame(benchmark::State& state) {
  BenchGame game;
  if (!game.Ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  game.ClimbTo(static_cast<int>(state.range(0)));
  PlayFrames(state, game);
}
BENCHMARK(BM_GameFrame)->ArgName("level")->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

void BM_GameFrameRecords(benchmark::State& state) {
  BenchGame game(BenchGame::ScaledFirstWorld(static_cast<std::size_t>(state.range(0))));
  if (!game.Ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  PlayFrames(state, game);
}
BENCHMARK(BM_GameFrameRecords)->ArgName("records")->Arg(300)->Arg(1100)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

// World loading through the real headless game on the shipped content: the time from asking for a
// world to its first playable frame (LoadCurrentWorld, then one frame), for each of the five
// playable worlds and for a world of 3 000 records, and a world switch to the next and to the
// previous world (which also writes the files of the world being left).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/serialization/Serializer.h"
#include "engine/services/Services.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

// A booted game past its opening cinematic in a data folder of its own, which it removes.
class Game {
 public:
  explicit Game(const std::function<void(GameData&)>& edit = {}) {
    static int made = 0;
    dir_ = fs::temp_directory_path() / ("ageforge-bench-levels-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    // The game's own messages (assets this headless build has no template for) are not what is measured.
    engine::Log::SetLevel(engine::LogLevel::None);
    GameHost::Options options;
    options.dataDir = dir_;
    options.memoryPreferences = true;
    std::vector<std::string> errors;
    host_ = GameHost::Create(options, engine::Services::Null(), std::make_shared<engine::SystemClock>(), errors);
    if (!host_) {
      for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      return;
    }
    host_->Prefs().SetInt(GameManager::CinematicVersionKey(), 1);
    if (edit) edit(host_->Data());
    Frame();  // boots into the first world
    Settle();
  }
  ~Game() {
    host_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  bool Ok() const { return host_ != nullptr; }
  void Frame() { host_->GetScene().Frame(kFrame); }
  SaveData& Save() { return *host_->Saves().SaveData; }
  /// Plays frames until the world's music has arrived (it is made off the main thread), so that
  /// loads measured one after another never compete with the leftovers of the one before, as
  /// they never do in play. At most a few seconds.
  void Settle() {
    AudioManager* audio = AudioManager::THIS;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio && !audio->BackgroundPlayer().clip && std::chrono::steady_clock::now() < until) Frame();
  }
  /// Climbs world by world (as a player does) to `level`.
  void ClimbTo(int level) {
    while (Save().level < level) {
      LevelManager::LoadNextWorld(false);
      Frame();
      Settle();
    }
  }

 private:
  fs::path dir_;
  std::unique_ptr<GameHost> host_;
};

void LoadCurrentWorld(benchmark::State& state, Game& game) {
  game.Settle();
  for (auto _ : state) {
    LevelManager::LoadCurrentWorld(false, false);
    game.Frame();
    state.PauseTiming();
    game.Settle();
    state.ResumeTiming();
  }
  // Live units (discovered records) and every record of the world (the rest wait as discovery points).
  state.counters["units"] = static_cast<double>(World::THIS ? World::THIS->Units.size() : 0);
  state.counters["records"] = static_cast<double>(
      LevelManager::currentWorldSaveData && LevelManager::currentWorldSaveData->worldData
          ? LevelManager::currentWorldSaveData->worldData->unitDatas.size()
          : 0);
}

void BM_LoadCurrentWorld(benchmark::State& state) {
  Game game;
  if (!game.Ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  game.ClimbTo(static_cast<int>(state.range(0)));
  LoadCurrentWorld(state, game);
}
BENCHMARK(BM_LoadCurrentWorld)->ArgName("level")->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// The first world with its records copied until it holds 3 000 resources and enemies, spread
// evenly (a sunflower spiral) over the island inside its rim.
void ThreeThousandRecords(GameData& data) {
  constexpr std::size_t kRecords = 3000;
  LevelData& level = data.levels[0];
  const float reach = (level.visualData.radius - 3.0f) * 0.85f;
  std::vector<std::shared_ptr<UnitData>> records;
  while (records.size() < kRecords) {
    auto copy = engine::serialization::DeepClone(level.worldShallowData);
    if (!copy) return;
    for (auto& record : copy->unitDatas) {
      if (records.size() == kRecords) break;
      if (record->type == UnitType::Resource || record->type == UnitType::Enemy) records.push_back(record);
    }
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const float r = reach * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(kRecords));
    const float angle = static_cast<float>(i) * 2.3999632f;
    records[i]->position = {r * std::cos(angle), 0.0f, r * std::sin(angle)};
  }
  // The portal and outposts stay, so the world is whole.
  for (auto& record : level.worldShallowData.unitDatas) {
    if (record->type != UnitType::Resource && record->type != UnitType::Enemy) records.push_back(record);
  }
  level.worldShallowData.unitDatas = std::move(records);
}

void BM_LoadCurrentWorld3000Records(benchmark::State& state) {
  Game game(ThreeThousandRecords);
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
  Game game;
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

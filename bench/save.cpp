// Save and load cost of the two kinds of save file through the save manager (serialise, keep the
// backup, write atomically with a flush to disk; read, parse, check). The world file holds
// 300 units (a large authored world) or 3 000 (ten times that); the player file holds a house of
// five rooms with their buildings. Prints the file size as the "bytes" counter.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "engine/Clock.h"
#include "engine/DataFolder.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/units/BarrackData.h"
#include "game/units/CollectableData.h"
#include "game/units/CreatureData.h"
#include "game/units/EnemyData.h"
#include "game/units/FarmData.h"
#include "game/units/MinionData.h"
#include "game/units/ResourceData.h"
#include "game/units/UnlockerData.h"
#include "game/world/OutpostData.h"

namespace fs = std::filesystem;

namespace {
// Lays indices out in rows of 61, so each index from 0 up has its own place: 62 is column 1 of row
// 1, at (1.37, 0, 2.11).
glm::vec3 Spot(int i) { return {static_cast<float>(i % 61) * 1.37f, 0.0f, static_cast<float>(i / 61) * 2.11f}; }

// Builds a fixed mix from the index alone, so every run saves the same world. Out of six units,
// two are resources and one each is an enemy, a creature, an outpost and a collectable; 300 units
// hold 100 resources and 50 of each other kind.
std::shared_ptr<UnitData> MakeUnit(int i) {
  switch (i % 6) {
    case 0:
    case 1: {
      auto node = std::make_shared<ResourceData>(static_cast<ResourceType>(i % 25), true, 10 + i % 7, false);
      node->position = Spot(i);
      // An 18-digit tick value, one higher per index, so the saved number is as long as a real
      // clock reading.
      node->rebornAt = 638'700'000'000'000'000 + i;
      return node;
    }
    case 2:
      return std::make_shared<EnemyData>(static_cast<ToolType>(i % 25), glm::vec2(Spot(i).x, Spot(i).z), 0, Spot(i),
                                         i % 3 == 0, 40.5f);
    case 3:
      return std::make_shared<CreatureData>(static_cast<CreatureType>(i % 15), glm::vec2(1.5f, 2.5f), 3, Spot(i),
                                            true, 12.25f);
    case 4: {
      auto outpost = std::make_shared<OutpostData>(static_cast<OutpostType>(i % 5));
      outpost->position = Spot(i);
      return outpost;
    }
    default:
      return std::make_shared<CollectableData>(static_cast<CollectableType>(i % 3), true, Spot(i), false);
  }
}

// Buildings cycle by index: 0 and 3 are a farm wrapped in an unlocker, 1 and 4 a bare farm, 2 and
// 5 a barrack holding a minion.
std::shared_ptr<RoomData> MakeRoom(int r) {
  auto room = std::make_shared<RoomData>(Spot(r * 7), static_cast<RoomType>(r));
  for (int b = 0; b < 6; ++b) {
    auto farm = std::make_shared<FarmData>(static_cast<FarmType>(b % 6));
    for (int p = 0; p < 4; ++p) farm->pickables.push_back(std::make_shared<PickableData>(PickableType::Pickable2));
    auto barrack = std::make_shared<BarrackData>(BarrackType::SkeletonBarrack1);
    barrack->characterData = std::make_shared<MinionData>(Spot(b), ToolType::Tool5, 4, true, 10.0f);
    // The casts to the base pointer are needed because the branches of a conditional must share a
    // type, and pointers to sibling classes do not convert to each other.
    room->buildings.push_back(b % 3 == 0 ? std::shared_ptr<BuildingData>(std::make_shared<UnlockerData>(farm))
                                         : b % 3 == 1 ? std::shared_ptr<BuildingData>(farm) : barrack);
  }
  return room;
}

// Gives each benchmark run a ready save manager in a temporary folder of its own. The process id
// in the name keeps parallel runs apart, and the folder is removed before use and again at the
// end, so no run starts from older files.
struct Fixture {
  Fixture() : root(fs::temp_directory_path() / ("ageforge-bench-save-" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    manager = std::make_unique<SaveManagerCore>(engine::DataFolder(root), preferences, clock);
    manager->SetDefaultSaveData(std::make_shared<SaveData>());  // thin template: filled in by Init
    // Logging is silenced only around Init; the level is then set to Warning and stays so for the
    // timed loops.
    engine::Log::SetLevel(engine::LogLevel::None);
    manager->Init();
    engine::Log::SetLevel(engine::LogLevel::Warning);
    auto& save = *manager->SaveData;
    for (int r = 0; r < 5; ++r) save.houseData->roomDatas.push_back(MakeRoom(r));
    save.playerData->savedMetaInventoryData.equippedItems.resize(4);
    save.globalPlayerData->unequippedItems.resize(24);
  }
  ~Fixture() { fs::remove_all(root); }
  // Replaces the whole world record instead of adding to it, so the count is exact. Call it before
  // SaveWorld.
  void SetWorld(int units) {
    manager->WorldSaveData = std::make_shared<WorldSaveData>();
    manager->WorldSaveData->worldData = std::make_shared<WorldData>();
    for (int i = 0; i < units; ++i) manager->WorldSaveData->worldData->unitDatas.push_back(MakeUnit(i));
  }
  // A file that cannot be read counts as 0 bytes, so a zero in the report means that nothing
  // readable was saved.
  double Bytes(const fs::path& path) const { return static_cast<double>(engine::Files::ReadWhole(path).value_or("").size()); }

  fs::path root;
  engine::MemoryPreferences preferences;
  engine::ManualClock clock;
  // Declared after the preferences and the clock it is built with, so it is destroyed before them.
  std::unique_ptr<SaveManagerCore> manager;
};

void BM_SavePlayer(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.manager->SavePlayer();
  state.counters["bytes"] = f.Bytes(f.manager->PlayerSavePath());
}

void BM_LoadPlayer(benchmark::State& state) {
  Fixture f;
  // One untimed save puts a file in place for the loop to read.
  f.manager->SavePlayer();
  for (auto _ : state) {
    f.manager->LoadPlayer();
    benchmark::DoNotOptimize(f.manager->SaveData.get());
  }
  state.counters["bytes"] = f.Bytes(f.manager->PlayerSavePath());
}

void BM_SaveWorld(benchmark::State& state) {
  Fixture f;
  f.SetWorld(static_cast<int>(state.range(0)));
  for (auto _ : state) f.manager->SaveWorld();
  state.counters["bytes"] = f.Bytes(f.manager->WorldSavePath(0));
}

// As the game saves: the text is made in the frame and the disk side runs on the save writer's
// thread, so the time is what the frame pays (the benchmark's CPU time is the calling thread's).
// Each write is finished outside the timing, so the disk never has a queue of saves to catch up on.
void BM_SaveWorldInFrame(benchmark::State& state) {
  Fixture f;
  f.SetWorld(static_cast<int>(state.range(0)));
  f.manager->SetBackgroundWrites(true);
  for (auto _ : state) {
    f.manager->SaveWorld();
    state.PauseTiming();
    f.manager->FinishWrites();
    state.ResumeTiming();
  }
  state.counters["bytes"] = f.Bytes(f.manager->WorldSavePath(0));
}

void BM_LoadWorld(benchmark::State& state) {
  Fixture f;
  f.SetWorld(static_cast<int>(state.range(0)));
  // Writes the file that every pass then loads from slot 0.
  f.manager->SaveWorld();
  for (auto _ : state) {
    f.manager->LoadWorld(0);
    benchmark::DoNotOptimize(f.manager->WorldSaveData.get());
  }
  state.counters["bytes"] = f.Bytes(f.manager->WorldSavePath(0));
  // Counted in the record left by the last load, so a figure below the argument shows that units
  // were lost on the way.
  state.counters["units"] = static_cast<double>(f.manager->WorldSaveData->worldData->unitDatas.size());
}
}  // namespace

BENCHMARK(BM_SavePlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWorld)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWorldInFrame)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorld)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

#pragma once
// The real headless game for benchmarks: booted past its opening cinematic in a data folder of its
// own (removed afterwards), with a device clock that moves by exactly the simulated frames, as in
// the sim; and a world scaled to any number of records.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/HeadlessRunner.h"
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

class BenchGame {
 public:
  static constexpr float kFrame = engine::HeadlessRunner::kDefaultFrameTime;

  /// `edit` changes the authored content before the first world is built.
  explicit BenchGame(const std::function<void(GameData&)>& edit = {}) {
    static int made = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("ageforge-bench-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    // The game's own messages (assets this headless build has no template for) are not what is measured.
    engine::Log::SetLevel(engine::LogLevel::None);
    GameHost::Options options;
    options.dataDir = dir_;
    options.memoryPreferences = true;
    std::vector<std::string> errors;
    host_ = GameHost::Create(options, engine::Services::Null(), clock_, errors);
    if (!host_) {
      for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      return;
    }
    host_->Prefs().SetInt(GameManager::CinematicVersionKey(), 1);
    if (edit) edit(host_->Data());
    Frame();  // boots into the first world
    Settle();
  }
  ~BenchGame() {
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  bool Ok() const { return host_ != nullptr; }
  /// One frame of a 60 Hz display, the device clock moving with it.
  void Frame() {
    clock_->Advance(kFrame);
    host_->GetScene().Frame(kFrame);
  }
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
  /// Live units (discovered records) of the current world.
  static double Units() { return static_cast<double>(World::THIS ? World::THIS->Units.size() : 0); }
  /// Every record of the current world (the undiscovered ones wait as discovery points).
  static double Records() {
    return static_cast<double>(LevelManager::currentWorldSaveData && LevelManager::currentWorldSaveData->worldData
                                   ? LevelManager::currentWorldSaveData->worldData->unitDatas.size()
                                   : 0);
  }

  /// An edit that gives the first world `count` resources and enemies (copies of its own), spread
  /// evenly (a sunflower spiral) over the island inside its rim; the portal and outposts stay, so
  /// the world is whole.
  static std::function<void(GameData&)> ScaledFirstWorld(std::size_t count) {
    return [count](GameData& data) {
      LevelData& level = data.levels[0];
      const float reach = (level.visualData.radius - 3.0f) * 0.85f;
      std::vector<std::shared_ptr<UnitData>> records;
      while (records.size() < count) {
        auto copy = engine::serialization::DeepClone(level.worldShallowData);
        if (!copy) return;
        for (auto& record : copy->unitDatas) {
          if (records.size() == count) break;
          if (record->type == UnitType::Resource || record->type == UnitType::Enemy) records.push_back(record);
        }
      }
      for (std::size_t i = 0; i < records.size(); ++i) {
        const float r = reach * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        const float angle = static_cast<float>(i) * 2.3999632f;
        records[i]->position = {r * std::cos(angle), 0.0f, r * std::sin(angle)};
      }
      for (auto& record : level.worldShallowData.unitDatas) {
        if (record->type != UnitType::Resource && record->type != UnitType::Enemy) records.push_back(record);
      }
      level.worldShallowData.unitDatas = std::move(records);
    };
  }

 private:
  std::filesystem::path dir_;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  std::unique_ptr<GameHost> host_;
};

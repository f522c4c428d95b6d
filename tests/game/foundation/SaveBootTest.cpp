// The game as both programs boot it, on a data folder prepared the way players' folders end up:
// saves from a newer build, files cut short, numbers edited by hand, preferences copied from
// another folder, leftovers of killed saves. Each boot must keep the progress that is there.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/serialization/Serializer.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/units/ResourceData.h"
#include "game/ui/SettingsManager.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"
#include "game/world/WorldData.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

namespace fs = std::filesystem;
using engine::Files;
using nlohmann::json;

namespace {

struct SaveBoot : ::testing::Test {
  engine::ScopedLogCapture logs;
  TempFolder folder;

  // Boots the game on `dataDir` (its preferences in its own file, as the programs keep them),
  // plays a few frames and leaves as a player would (the pause that saves). `level` starts there.
  std::unique_ptr<GameHost> Boot(const fs::path& dataDir, std::optional<int> level = std::nullopt) {
    GameHost::Options options = FreshHostOptions(dataDir);
    options.memoryPreferences = false;
    options.level = level;
    std::vector<std::string> errors;
    auto host = GameHost::Create(options, engine::Services::Null(), std::make_shared<engine::ManualClock>(), errors);
    EXPECT_TRUE(host) << (errors.empty() ? "" : errors.front());
    if (host)
      for (int i = 0; i < 5; ++i) host->GetScene().Frame(1.0f / 60.0f);
    return host;
  }
  void Leave(std::unique_ptr<GameHost>& host) {
    host->GetScene().SendApplicationPause(true);
    host.reset();
  }
  void PlayAndLeave(const fs::path& dataDir, std::optional<int> level = std::nullopt) {
    auto host = Boot(dataDir, level);
    ASSERT_TRUE(host);
    Leave(host);
  }

  fs::path Saves() const { return folder.Path() / "Save"; }
  json Read(const fs::path& file) const { return json::parse(Files::ReadWhole(file).value_or("null")); }
  void Write(const fs::path& file, const json& value) const { ASSERT_TRUE(Files::ReplaceAtomically(file, value.dump())); }
  // The table entry of the reference table whose concrete class is `type`.
  static json& Entry(json& file, const std::string& type) {
    for (json& entry : file["$refs"])
      if (entry["$type"] == type) return entry;
    ADD_FAILURE() << "no " << type << " in the file";
    static json none;
    return none;
  }
  std::vector<std::string> Aside() const {
    std::vector<std::string> names;
    for (const std::string& name : Files::List(Saves()))
      if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    return names;
  }
};

TEST_F(SaveBoot, AnAnalyticsRecordOfANewerTypeIsDroppedAndTheProgressKept) {
  PlayAndLeave(folder.Path(), 3);
  json player = Read(Saves() / "Player.json");
  ASSERT_EQ(player["level"], 3);
  player["analyticsData"]["records"].push_back({{"type", 41}, {"str", "FROM_A_NEWER_BUILD"}, {"valueInt", 0}});
  player["analyticsData"]["records"].push_back({{"type", 3}, {"str", "KEPT"}, {"valueInt", 0}});
  Write(Saves() / "Player.json", player);

  auto host = Boot(folder.Path());
  ASSERT_TRUE(host);
  EXPECT_EQ(host->Saves().SaveData->level, 3) << logs.Text();
  EXPECT_FALSE(LevelManager::CinematicLevel);
  EXPECT_TRUE(Aside().empty()) << "an unknown value is no damage";
  const auto& records = host->Saves().SaveData->analyticsData.records;
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& r) { return r.str == "KEPT"; }));
  EXPECT_TRUE(std::none_of(records.begin(), records.end(), [](const auto& r) { return r.str == "FROM_A_NEWER_BUILD"; }));
  EXPECT_TRUE(logs.Contains("analyticsData.records[")) << logs.Text();
  EXPECT_TRUE(logs.Contains("the entry is dropped")) << logs.Text();
}

TEST_F(SaveBoot, AnEmptyPlayerOrWorldFileIsKeptAsideAndTheBackupPlayed) {
  PlayAndLeave(folder.Path(), 2);
  PlayAndLeave(folder.Path(), 3);  // Player.json now at level 3, its backup at level 2
  ASSERT_TRUE(Files::ReplaceAtomically(Saves() / "Player.json", ""));
  ASSERT_TRUE(Files::ReplaceAtomically(Saves() / "World1.json", ""));

  auto host = Boot(folder.Path());
  ASSERT_TRUE(host);
  EXPECT_EQ(host->Saves().SaveData->level, 2) << "the backup's progress, not a first launch\n" << logs.Text();
  EXPECT_FALSE(LevelManager::CinematicLevel);
  const auto aside = Aside();
  ASSERT_EQ(aside.size(), 2u) << logs.Text();
  EXPECT_EQ(aside[0].rfind("Player.json.corrupt-", 0), 0u);
  EXPECT_EQ(aside[1].rfind("World1.json.corrupt-", 0), 0u);
  EXPECT_TRUE(logs.Contains("Player.json could not be read (the file is empty)")) << logs.Text();
  EXPECT_TRUE(logs.Contains("World1.json could not be read (the file is empty)")) << logs.Text();

  // The next save keeps the good backup's progress as the backup.
  Leave(host);
  EXPECT_EQ(Read(Saves() / "Player.json.bak")["level"], 2);
}

TEST_F(SaveBoot, ImpossibleNumbersInASaveAreBroughtIntoRangeInsteadOfCrashingTheBoot) {
  PlayAndLeave(folder.Path(), 2);
  json world = Read(Saves() / "World1.json");
  Entry(world, "World.Data")["houseLevel"] = 99;
  Entry(world, "World.Data")["collectNum"] = -4;
  world["saveID"] = 7;
  Write(Saves() / "World1.json", world);
  json player = Read(Saves() / "Player.json");
  Entry(player, "Player.PlayerData")["key"] = -5;
  player["evloverCount"] = -1;
  Write(Saves() / "Player.json", player);

  auto host = Boot(folder.Path());
  ASSERT_TRUE(host);
  const int levels = static_cast<int>(host->Data().levels.size());
  ASSERT_TRUE(World::THIS && World::THIS->SavedData());
  EXPECT_EQ(World::THIS->HouseLevel(), levels);
  EXPECT_EQ(World::THIS->SavedData()->collectNum, 0);
  EXPECT_EQ(host->Saves().SaveData->playerData->key, 0);
  EXPECT_EQ(host->Saves().SaveData->evloverCount, 0);
  EXPECT_TRUE(logs.Contains("worldData.houseLevel: level 99 is outside 1 to " + std::to_string(levels))) << logs.Text();
  EXPECT_TRUE(Aside().empty());
  for (int i = 0; i < 120; ++i) host->GetScene().Frame(1.0f / 60.0f);

  // The world's file is written under the name it was read from.
  Leave(host);
  EXPECT_EQ(Read(Saves() / "World1.json")["saveID"], 1);
  EXPECT_FALSE(Files::Exists(Saves() / "World7.json"));
}

TEST_F(SaveBoot, PreferencesCopiedFromAnotherDataFolderNeverTakeItsSaves) {
  const fs::path first = folder.Path() / "first";
  const fs::path second = folder.Path() / "second";
  PlayAndLeave(first, 3);
  ASSERT_TRUE(Files::EnsureDirectory(second));
  fs::copy_file(first / "preferences.json", second / "preferences.json");

  auto host = Boot(second);
  ASSERT_TRUE(host);
  EXPECT_TRUE(Files::Exists(first / "Save" / "Player.json")) << "the first folder keeps its saves\n" << logs.Text();
  EXPECT_NE(host->Saves().SaveData->level, 3) << "the second folder plays its own (new) progress";
  Leave(host);
  EXPECT_EQ(Read(first / "Save" / "Player.json")["level"], 3);
}

TEST_F(SaveBoot, ABootRemovesTheTemporaryFilesKilledSavesLeftInItsFolder) {
  PlayAndLeave(folder.Path(), 2);
  // A process that has ended, as a killed game has.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const fs::path leftovers[] = {Saves() / (".Player.json.tmp-" + dead + "-0"),
                                Saves() / (".World1.json.bak.tmp-" + dead + "-4"),
                                folder.Path() / (".preferences.json.tmp-" + dead + "-2")};
  for (const fs::path& file : leftovers) ASSERT_TRUE(Files::ReplaceAtomically(file, "{\"level\":"));
  // One of a game that is still running (process 1 always is) is that game's to finish.
  const fs::path running = Saves() / ".Player.json.tmp-1-0";
  ASSERT_TRUE(Files::ReplaceAtomically(running, "{"));

  auto host = Boot(folder.Path());
  ASSERT_TRUE(host);
  for (const fs::path& file : leftovers) EXPECT_FALSE(Files::Exists(file)) << file;
  EXPECT_TRUE(Files::Exists(running));
  EXPECT_EQ(host->Saves().SaveData->level, 2);
}

}  // namespace

namespace {
// In one frame's update: many keys set, as the managers do on a busy frame, and the sound switched
// off, as the settings panel's button does.
struct BusyFrame : engine::Component {
  engine::Preferences* preferences = nullptr;
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    for (int i = 0; i < 40; ++i) preferences->SetInt("Busy_" + std::to_string(i % 8), i);
    SettingsManager::SetCanSound(false);
  }
};
}  // namespace

TEST_F(SaveBoot, PreferencesAreWrittenOnceAFrameAndASettingBeforeItsFrameEnds) {
  auto host = Boot(folder.Path());
  ASSERT_TRUE(host);
  auto* prefs = dynamic_cast<engine::FilePreferences*>(&host->Prefs());
  ASSERT_NE(prefs, nullptr);
  // The boot and its first frames set a handful of keys: one write for them all.
  EXPECT_EQ(prefs->Writes(), 1u);
  const fs::path file = folder.Path() / engine::FilePreferences::kFileName;
  EXPECT_TRUE(SettingsManager::CanSound());

  auto& busy = host->GetScene().CreateObject("Busy").AddComponent<BusyFrame>();
  busy.preferences = prefs;
  host->GetScene().Frame(1.0f / 60.0f);
  EXPECT_EQ(prefs->Writes(), 2u);
  EXPECT_FALSE(SettingsManager::CanSound());  // seen by the game at once
  const engine::ManualClock clock;
  engine::FilePreferences onDisk(file, clock);  // what a crash right after the frame leaves
  EXPECT_EQ(onDisk.GetInt("Busy_7"), 39);
  EXPECT_EQ(onDisk.GetInt("Settings_canSound", 1), 0);

  for (int i = 0; i < 10; ++i) host->GetScene().Frame(1.0f / 60.0f);
  EXPECT_EQ(prefs->Writes(), 2u) << "a frame that changes nothing writes nothing";
  EXPECT_TRUE(host->UnsavedProgress().empty());
  EXPECT_FALSE(logs.Contains("error: ")) << logs.Text();
}

TEST_F(SaveBoot, ABigWorldSavedWhileTheGamePlaysOnIsOnDiskAtQuitAndLoadsBackEqual) {
  auto host = Boot(folder.Path(), 2);
  ASSERT_TRUE(host);
  SaveManagerCore& saves = host->Saves();
  ASSERT_TRUE(saves.WorldSaveData && saves.WorldSaveData->worldData);
  auto& units = saves.WorldSaveData->worldData->unitDatas;
  const std::size_t authored = units.size();
  for (int i = 0; i < 3000; ++i) {
    auto node = std::make_shared<ResourceData>(static_cast<ResourceType>(i % 20), true, 10 + i % 7, false);
    node->position = {static_cast<float>(i % 61) * 1.37f, 0.0f, static_cast<float>(i / 61) * 2.11f};
    units.push_back(node);
  }
  const fs::path file = saves.WorldSavePath(saves.WorldSaveData->saveID);
  saves.SaveWorld();
  const std::string first = engine::serialization::Write(*saves.WorldSaveData);
  units.resize(units.size() - 1000);  // the game plays on and saves again while the first may be on its way
  saves.SaveWorld();
  const std::string second = engine::serialization::Write(*saves.WorldSaveData);
  host->GetScene().Frame(1.0f / 60.0f);
  // Quitting as the programs do: whatever is still being written is finished first.
  EXPECT_TRUE(host->UnsavedProgress().empty()) << logs.Text();
  EXPECT_EQ(saves.WritesInFlight(), 0u);
  EXPECT_EQ(Files::ReadWhole(file), second);
  EXPECT_EQ(Files::ReadWhole(SaveManagerBase::BackupPath(file)), first) << "the save before is the backup";
  Leave(host);

  host = Boot(folder.Path(), 2);
  ASSERT_TRUE(host);
  host->Saves().LoadWorld(1);
  ASSERT_TRUE(host->Saves().WorldSaveData);
  EXPECT_EQ(host->Saves().WorldSaveData->worldData->unitDatas.size(), authored + 2000);
  EXPECT_TRUE(Aside().empty()) << logs.Text();
}

TEST_F(SaveBoot, ASaveStillBeingWrittenWhenTheHostGoesIsFinished) {
  auto host = Boot(folder.Path(), 2);
  ASSERT_TRUE(host);
  auto& units = host->Saves().WorldSaveData->worldData->unitDatas;
  for (int i = 0; i < 3000; ++i) units.push_back(std::make_shared<ResourceData>(ResourceType::Resource1, true, 3, false));
  const fs::path file = host->Saves().WorldSavePath(host->Saves().WorldSaveData->saveID);
  host->Saves().SaveWorld();
  const std::string saved = engine::serialization::Write(*host->Saves().WorldSaveData);
  host.reset();  // no report asked for: the host's end still waits for the disk
  EXPECT_EQ(Files::ReadWhole(file), saved);
}

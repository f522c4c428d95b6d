/*
 * Drives the save manager against a real folder on disk and checks what it loads, what it writes
 * and which files it leaves behind. The fixture supplies a data folder, in-memory preferences, a
 * clock the tests leave standing and a template record. A typical test writes a good save with one
 * manager, alters the files or the preferences, then starts a second manager on the same folder
 * and looks at its record, the folder's entries and the recovery notices. The template and the
 * callbacks have to be set before Init, because loading and recovery happen there.
 */
#include "game/foundation/SaveManagerCore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Preferences.h"
#include "engine/serialization/Serializer.h"

namespace fs = std::filesystem;
using engine::Files;

namespace {
// Unregistered on purpose: a record the serializer cannot write.
struct UnsavableBuilding : BuildingData {};

// The folder, preferences and notices belong to the fixture and outlive any one manager, so
// calling Start twice in a test models a relaunch.
class SaveManagerCoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel processes out of each
    // other's folders.
    root_ = fs::path(testing::TempDir()) / ("save-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same process id would otherwise feed old saves into
    // this test.
    fs::remove_all(root_);
    fs::create_directories(root_);
    defaults_ = std::make_shared<SaveData>();
    defaults_->houseData = std::make_shared<HouseData>();
    defaults_->playerData = std::make_shared<PlayerData>();
    // The key count 3 and the 50 coins are markers: a test that finds them knows the record came
    // from this template. The level is left alone, so a first-launch record shows level 1.
    defaults_->playerData->key = 3;
    defaults_->globalPlayerData = std::make_shared<MetaGlobalPlayerData>();
    defaults_->globalPlayerData->metaCoins = 50;
    defaults_->workerMetaInventoryData = std::make_shared<SavedMetaInventoryData>();
    defaults_->farmMetaInventoryData = std::make_shared<SavedMetaInventoryData>();
    defaults_->dummyInventoryData = std::make_shared<SavedMetaInventoryData>();
    // All false is the opposite of what the first-launch test expects, so a template state that
    // leaked into the new record would show.
    defaults_->onboardingData.states.assign(OnboardingData::kStepCount, false);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::unique_ptr<SaveManagerCore> Start() {
    auto manager = std::make_unique<SaveManagerCore>(engine::DataFolder(root_), preferences_, clock_);
    manager->SetDefaultSaveData(defaults_);
    // Hooked up before Init so that recoveries made while loading are caught. The lambda holds the
    // fixture's this pointer, so the manager must not outlive the test.
    manager->onSaveRecovered = [this](const SaveManagerBase::Recovery& recovery) { notices_.push_back(recovery.line); };
    manager->Init();
    return manager;
  }
  fs::path SaveDir() const { return root_ / "Save"; }
  fs::path PlayerFile() const { return SaveDir() / "Player.json"; }
  std::string Text(const fs::path& path) const { return Files::ReadWhole(path).value_or("<missing>"); }
  // Tests compare this list by position and so count on the names coming back in sorted order.
  std::vector<std::string> Entries() const { return Files::List(SaveDir()); }

  // A player file holding `level` (and one more save, so a backup exists when `withBackup`).
  void WriteGoodSave(int level, bool withBackup) {
    // With level 7 and a backup, the first save writes 6 and the second writes 7 and turns the
    // file holding 6 into Player.json.bak. Without a backup there is a single save, which leaves
    // no .bak as long as the folder held no player file before.
    auto manager = Start();
    manager->SaveData->level = level - 1;
    if (withBackup) manager->SavePlayer();
    manager->SaveData->level = level;
    manager->SavePlayer();
  }

  fs::path root_;
  // Shared by the managers of one test, so the SaveDirectory value stored by one start is what the
  // next start finds.
  engine::MemoryPreferences preferences_;
  // No test moves the clock, so a stamp computed after a start equals the one in the name of the
  // file set aside during it.
  engine::ManualClock clock_;
  std::shared_ptr<SaveData> defaults_;
  // Collects the notice lines of every start in the test; a test that loops over cases has to
  // clear it itself.
  std::vector<std::string> notices_;
};

TEST_F(SaveManagerCoreTest, FirstLaunchCopiesTheTemplateAndWritesNothingUntilTheFirstSave) {
  bool chestsBuilt = false;
  // Built by hand instead of through Start, because the initGlobalPlayerData hook must be in place
  // before Init runs.
  auto manager = std::make_unique<SaveManagerCore>(engine::DataFolder(root_), preferences_, clock_);
  manager->SetDefaultSaveData(defaults_);
  // Seeing 50 coins inside the hook proves that the template had already been copied when the hook
  // was called.
  manager->initGlobalPlayerData = [&](MetaGlobalPlayerData& meta) { chestsBuilt = meta.metaCoins == 50; };
  manager->Init();

  ASSERT_TRUE(manager->SaveData);
  EXPECT_TRUE(chestsBuilt);
  EXPECT_EQ(manager->SaveData->playerData->key, 3);
  EXPECT_NE(manager->SaveData->playerData, defaults_->playerData) << "a deep copy";
  EXPECT_EQ(manager->SaveData->onboardingData.states, std::vector<bool>(OnboardingData::kStepCount, true))
      << "the template's onboarding state is never used";
  EXPECT_TRUE(Files::IsDirectory(SaveDir()));
  EXPECT_EQ(preferences_.GetString("SaveDirectory"), SaveDir().string());
  EXPECT_EQ(preferences_.GetInt("CreatedDirectory"), 1);
  // Init creates the folder and stores the preferences, but no save file exists until SavePlayer.
  EXPECT_TRUE(Entries().empty());

  manager->SaveData->level = 4;
  manager->SavePlayer();
  // The first manager is still alive here, so the second one can only get level 4 from the file.
  auto again = Start();
  EXPECT_EQ(again->SaveData->level, 4);
}

TEST_F(SaveManagerCoreTest, EachSaveKeepsThePreviousFileAsBackup) {
  WriteGoodSave(7, true);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Player.json", "Player.json.bak"}));
  SaveData previous;
  ASSERT_TRUE(engine::serialization::Read(Text(PlayerFile().string() + ".bak"), previous));
  EXPECT_EQ(previous.level, 6);
}

TEST_F(SaveManagerCoreTest, DamagedPlayerFilesAreKeptAsideAndTheBackupIsUsed) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& good)> damage;
  };
  // The cases run from text that is no JSON at all to valid JSON that still makes no usable
  // record: a level of the wrong kind, an object with none of the parts, and a class name the
  // registry does not know.
  const Case cases[] = {
      {"empty", [](const std::string&) { return std::string(); }},
      {"not JSON", [](const std::string&) { return std::string("\x01garbage{"); }},
      {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
      {"wrong kind", [](const std::string&) { return std::string(R"({"level":"three"})"); }},
      {"parts missing", [](const std::string&) { return std::string("{}"); }},
      {"unknown type", [](const std::string& good) {
         std::string text = good;
         // The 17 is the length of "Player.PlayerData". The text stays valid JSON and only the
         // type name becomes unknown.
         text.replace(text.find("Player.PlayerData"), 17, "Player.PlayerDatum");
         return text;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files set aside in the previous case would otherwise break the exact count of three entries
    // below.
    fs::remove_all(SaveDir());
    notices_.clear();
    WriteGoodSave(7, true);
    // The damage is applied to the file holding level 7 while the backup holds level 6, so the
    // level loaded tells which of the two was used.
    const std::string damaged = c.damage(Text(PlayerFile()));
    ASSERT_TRUE(Files::ReplaceAtomically(PlayerFile(), damaged));

    auto manager = Start();
    ASSERT_TRUE(manager->SaveData);
    EXPECT_EQ(manager->SaveData->level, 6) << "the backup's record";
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "Player.json");
    EXPECT_EQ(entries[1], "Player.json.bak");
    EXPECT_EQ(entries[2], "Player.json.corrupt-" + Files::UtcStamp(clock_.NowTicks()));
    EXPECT_EQ(Text(SaveDir() / entries[2]), damaged) << "the damaged file is kept as it was";
    EXPECT_EQ(Text(PlayerFile()), Text(SaveDir() / entries[1])) << "the backup was put back in place";
    // One more notice than a damaged file without a backup gives, which is a single one in the
    // empty-file test below.
    ASSERT_EQ(notices_.size(), 2u);
  }
}

TEST_F(SaveManagerCoreTest, WithoutAUsableBackupADamagedFileGivesAFirstLaunchRecord) {
  WriteGoodSave(7, true);
  ASSERT_TRUE(Files::ReplaceAtomically(PlayerFile(), "{\"level\":"));
  ASSERT_TRUE(Files::ReplaceAtomically(PlayerFile().string() + ".bak", "[1,2"));
  auto manager = Start();
  ASSERT_TRUE(manager->SaveData);
  // Neither 6 nor 7 may survive: level 1 is the fresh default, and the key count 3 on the next
  // line comes from the template.
  EXPECT_EQ(manager->SaveData->level, 1);
  EXPECT_EQ(manager->SaveData->playerData->key, 3);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u) << "both damaged files are kept, nothing else is written yet";
  // Calling rfind with position 0 tests for a prefix. The backup comes first because "bak" sorts
  // before "corrupt".
  EXPECT_EQ(entries[0].rfind("Player.json.bak.corrupt-", 0), 0u);
  EXPECT_EQ(entries[1].rfind("Player.json.corrupt-", 0), 0u);
}

TEST_F(SaveManagerCoreTest, AnEmptyFileWithoutBackupIsKeptAsideAndGivesAFirstLaunchRecord) {
  // No manager has run yet in this test, so the folder has to be made by hand.
  ASSERT_TRUE(Files::EnsureDirectory(SaveDir()));
  ASSERT_TRUE(Files::ReplaceAtomically(PlayerFile(), ""));
  auto manager = Start();
  EXPECT_EQ(manager->SaveData->playerData->key, 3);
  EXPECT_EQ(Entries(), std::vector<std::string>{"Player.json.corrupt-" + Files::UtcStamp(clock_.NowTicks())});
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("empty"), std::string::npos) << notices_[0];
}

TEST_F(SaveManagerCoreTest, APartialTemporaryFileLeftByAKillNeverReplacesTheGoodFile) {
  WriteGoodSave(5, false);
  const std::string good = Text(PlayerFile());
  // What a save killed between writing and renaming leaves behind.
  const fs::path leftover = SaveDir() / ".Player.json.tmp-4242-0";
  // A third of the record does not parse, so picking up this leftover could not give level 5.
  ASSERT_TRUE(Files::ReplaceAtomically(leftover, good.substr(0, good.size() / 3)));

  auto manager = Start();
  EXPECT_EQ(manager->SaveData->level, 5);
  EXPECT_EQ(Text(PlayerFile()), good);
  // Saving must also still work while the leftover lies in the folder.
  manager->SaveData->level = 6;
  manager->SavePlayer();
  auto again = Start();
  EXPECT_EQ(again->SaveData->level, 6);
}

TEST_F(SaveManagerCoreTest, AWriterKilledMidSaveLeavesTheOldFileOrTheNewOneNeverAMix) {
  WriteGoodSave(5, false);
  const std::string good = Text(PlayerFile());
  // A large but valid replacement (the same record padded), so the kill lands mid-write.
  const std::string replacement = good + std::string(64 << 20, ' ');
  // The child only replaces the file and leaves through _exit, which skips the fixture's TearDown;
  // that would delete the folder the parent is still checking. The outcome does not depend on
  // timing: a kill before the rename must leave the old text, and one after it the new text.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    (void)Files::ReplaceAtomically(PlayerFile(), replacement);
    ::_exit(0);
  }
  ::usleep(20'000);
  ::kill(child, SIGKILL);
  // Waiting for the child makes sure that nobody is still writing when the file is read below.
  int status = 0;
  ::waitpid(child, &status, 0);

  const std::string now = Text(PlayerFile());
  EXPECT_TRUE(now == good || now == replacement) << "size " << now.size();
  // Trailing spaces are legal in JSON, so both possible files load as level 5 and neither may
  // cause a recovery notice.
  auto manager = Start();
  EXPECT_EQ(manager->SaveData->level, 5);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(SaveManagerCoreTest, ARecordThatCannotBeWrittenLeavesTheFileUntouched) {
  WriteGoodSave(5, false);
  const std::string good = Text(PlayerFile());
  auto manager = Start();
  // The changed level would show in the text if any part of the failed save reached the file.
  manager->SaveData->level = 6;
  auto room = std::make_shared<RoomData>();
  // One unwritable building goes into the player record and another into the world record, so
  // SaveAll meets a failure in both files.
  room->buildings.push_back(std::make_shared<UnsavableBuilding>());
  manager->SaveData->houseData->roomDatas.push_back(room);
  manager->WorldSaveData = std::make_shared<WorldSaveData>();
  manager->WorldSaveData->worldData = std::make_shared<WorldData>();
  manager->WorldSaveData->worldData->unitDatas.push_back(std::make_shared<UnsavableBuilding>());

  manager->SaveAll();
  EXPECT_EQ(Text(PlayerFile()), good);
  // A single entry shows that the failed save neither turned the good file into a backup nor
  // created a world file.
  EXPECT_EQ(Entries(), std::vector<std::string>{"Player.json"});
}

TEST_F(SaveManagerCoreTest, WorldFilesAreNamedByWorldIndex) {
  auto manager = Start();
  manager->SaveData->level = 3;
  manager->WorldSaveData = std::make_shared<WorldSaveData>();
  // World indexes run one behind levels: level 3 plays world 2, which is saved as World2.json.
  manager->WorldSaveData->saveID = manager->SaveData->level - 1;
  manager->WorldSaveData->worldData = std::make_shared<WorldData>();
  manager->WorldSaveData->worldData->killNum = 12;
  EXPECT_EQ(manager->WorldSavePath(2), SaveDir() / "World2.json");

  // Switching from level 3 to 4: everything is saved under the old index before the new world is read.
  manager->SaveAll();
  manager->LoadWorld(3);
  EXPECT_FALSE(manager->WorldSaveData) << "no World3.json yet: the level loader makes a fresh record";
  // The record was dropped by the LoadWorld call before, so the 12 kills found now must come from
  // World2.json.
  manager->LoadWorld(2);
  ASSERT_TRUE(manager->WorldSaveData);
  EXPECT_EQ(manager->WorldSaveData->saveID, 2);
  EXPECT_EQ(manager->WorldSaveData->worldData->killNum, 12);
  // Each file was written once, so there are no backups, and asking for the absent world 3 created
  // nothing.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Player.json", "World2.json"}));
}

TEST_F(SaveManagerCoreTest, ADamagedWorldFileIsKeptAsideAndLoadsAsNoRecord) {
  auto manager = Start();
  // The text is valid JSON, but worldData refers to id 1 and there is no $refs table to find it
  // in. Starting the manager first provides the folder to write into.
  ASSERT_TRUE(Files::ReplaceAtomically(manager->WorldSavePath(0), R"({"worldData":1,"saveID":0})"));
  manager->LoadWorld(0);
  EXPECT_FALSE(manager->WorldSaveData);
  ASSERT_EQ(Entries().size(), 1u);
  // The damaged file is renamed away and nothing takes its place, unlike a player file with a
  // backup.
  EXPECT_EQ(Entries()[0].rfind("World0.json.corrupt-", 0), 0u);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("reference to missing id 1"), std::string::npos) << notices_[0];
}

TEST_F(SaveManagerCoreTest, PausingSavesEverythingAndResumingNothing) {
  auto manager = Start();
  manager->OnApplicationPause(false);
  EXPECT_TRUE(Entries().empty());
  manager->OnApplicationPause(true);
  // No world is loaded, so saving everything comes down to the player file alone.
  EXPECT_EQ(Entries(), std::vector<std::string>{"Player.json"});
}

TEST_F(SaveManagerCoreTest, AnOlderBuildsSaveFolderIsMovedIntoPlace) {
  const fs::path old = root_ / "old-saves";
  WriteGoodSave(9, false);
  fs::rename(SaveDir(), old);
  // WriteGoodSave left preferences that name the current folder. Clearing them and naming only the
  // old one gives the state an earlier build would have left.
  preferences_.DeleteAll();
  preferences_.SetString("SaveDirectory", old.string());

  auto manager = Start();
  EXPECT_EQ(manager->SaveData->level, 9);
  // The folder is moved, not copied: the old path must be gone.
  EXPECT_FALSE(Files::Exists(old));
  EXPECT_EQ(preferences_.GetString("SaveDirectory"), SaveDir().string());
  EXPECT_EQ(preferences_.GetInt("CreatedDirectory"), 1);
}

// Only a folder this program used inside its own data folder is its earlier location: the saves of
// another data folder (beside this one, or kept inside it with its own preferences) stay put.
TEST_F(SaveManagerCoreTest, TheSavesOfAnotherDataFolderAreNeverMoved) {
  // This folder lies beside root_, so TearDown does not reach it and the loop removes it itself.
  const fs::path elsewhere = fs::path(testing::TempDir()) / ("other-data-" + std::to_string(::getpid()));
  const fs::path nested = root_ / "profiles" / "second";
  for (const fs::path& other : {elsewhere, nested}) {
    SCOPED_TRACE(other.string());
    fs::remove_all(SaveDir());
    WriteGoodSave(9, false);
    fs::remove_all(other);
    fs::create_directories(other);
    // A preferences file next to Save marks the folder as a data folder of its own; the movable
    // old-saves folder in the test above has none beside it except in this respect root_ itself,
    // which holds no such file.
    ASSERT_TRUE(Files::ReplaceAtomically(other / "preferences.json", "{}"));
    fs::rename(SaveDir(), other / "Save");
    preferences_.DeleteAll();
    preferences_.SetString("SaveDirectory", (other / "Save").string());

    auto manager = Start();
    EXPECT_TRUE(Files::Exists(other / "Save" / "Player.json"));
    EXPECT_EQ(manager->SaveData->level, 1) << "this folder starts its own progress";
    // The stored path is pointed at this folder even though nothing was moved.
    EXPECT_EQ(preferences_.GetString("SaveDirectory"), SaveDir().string());
    fs::remove_all(other);
  }
}

TEST_F(SaveManagerCoreTest, AFolderHoldingMoreThanSavesIsNeverMoved) {
  const fs::path other = root_ / "documents";
  fs::create_directories(other);
  ASSERT_TRUE(Files::ReplaceAtomically(other / "Player.json", "{}"));
  // One foreign file is enough to keep the whole folder where it is.
  ASSERT_TRUE(Files::ReplaceAtomically(other / "thesis.txt", "mine"));
  preferences_.SetString("SaveDirectory", other.string());

  auto manager = Start();
  EXPECT_TRUE(Files::Exists(other / "thesis.txt"));
  // These existence checks carry the test: had the folder been moved, the "{}" player file would
  // count as damaged and the level would be 1 all the same.
  EXPECT_TRUE(Files::Exists(other / "Player.json"));
  EXPECT_EQ(preferences_.GetString("SaveDirectory"), SaveDir().string());
  EXPECT_EQ(manager->SaveData->level, 1);
}

TEST_F(SaveManagerCoreTest, DeletingAllSaveDataRemovesTheFolderAndTheNextStartIsAFirstLaunch) {
  WriteGoodSave(8, true);
  auto manager = Start();
  manager->DeleteSaveData();
  EXPECT_FALSE(Files::Exists(SaveDir()));
  // Starting again after the deletion has to recreate the folder and must not find level 8 or the
  // backup's level 7.
  auto next = Start();
  EXPECT_EQ(next->SaveData->level, 1);
  EXPECT_TRUE(Files::IsDirectory(SaveDir()));
}

TEST_F(SaveManagerCoreTest, DeletingThePlayerSaveTakesItsBackupToo) {
  WriteGoodSave(8, true);
  auto manager = Start();
  manager->DeletePlayerSave();
  // Two files existed before the call, so an empty listing proves that both went.
  EXPECT_TRUE(Entries().empty());
}
}  // namespace

/*
 * Boots the game on a small table built in memory and checks what a launch publishes, saves and
 * reports, and how a second launch picks up from the first. Launch closes the running game and
 * assembles a new one, Quit saves and carries the preferences over, and Save gives the live
 * record; the data folder and the saved preferences outlast each game. Changes that the game does
 * not save at once need a Quit before the next Launch. References taken from one launch are dead
 * after the next.
 */
#include "game/foundation/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Log.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/world/LevelManager.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/TestServices.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A game on a small authored table (five levels), with preferences in memory that survive a
// relaunch, a data folder of its own and test doubles for the services.
class Boot : public ::testing::Test {
 protected:
  void TearDown() override {
    // The two LevelManager values are static and outlive the host, so they are cleared by hand, or
    // the next test would start with the last one's world. The host goes first, so it closes with
    // its own world still set.
    host.reset();
    LevelManager::CinematicLevel = false;
    LevelManager::currentWorldSaveData.reset();
  }

  /// Builds and boots the game as a launch does; a second call is the next launch.
  GameManager& Launch(bool publisherStarted = true, nlohmann::json itemDatabase = {}) {
    // Closing a game clears the pointers it published, so the old one must be gone before the new
    // one sets them.
    host.reset();
    LevelManager::CinematicLevel = false;
    LevelManager::currentWorldSaveData.reset();
    auto data = std::make_unique<GameData>();
    data->levels.resize(5);
    // The room a world load brings reads its rules, its age and its tools.
    data->unitRules.resize(EnumCount<UnitType>());
    data->houseDatabase.datas.resize(5);
    data->toolDatabase.datas.resize(EnumCount<ToolType>());
    for (int i = 0; i < 5; ++i) data->levels[static_cast<std::size_t>(i)].worldShallowData.houseLevel = i + 1;
    data->metaItemDatabase = std::move(itemDatabase);
    auto preferences = std::make_unique<engine::MemoryPreferences>();
    // Only integers are carried over, here and in Quit; a test that stores another type would not
    // see it after a relaunch.
    for (const auto& [key, value] : savedPreferences.Values()) {
      if (const int* number = std::get_if<int>(&value)) preferences->SetInt(key, *number);
    }
    // The raw pointers are taken before ownership moves to the host. They stay good until the host
    // is reset, and each launch replaces them.
    prefs = preferences.get();
    TestServices fakes = TestServices::Make(publisherStarted);
    publisher = fakes.publisher;
    host = GameHost::Assemble(engine::DataFolder(folder.Path()), std::move(data), std::move(preferences),
                              std::move(fakes.services), std::make_shared<engine::ManualClock>());
    GiveOpeningSequenceStandIn(*host);
    return host->Manager();
  }
  /// Keeps the preferences for the next launch (they live outside the scene).
  // As the programs quit: the pause saves, and they wait for the disk before they report.
  void Quit() {
    host->GetScene().SendApplicationPause(true);
    EXPECT_EQ(host->UnsavedProgress(), "");
    for (const auto& [key, value] : prefs->Values())
      if (const int* number = std::get_if<int>(&value)) savedPreferences.SetInt(key, *number);
  }
  SaveData& Save() { return *host->Saves().SaveData; }

  TempFolder folder;
  engine::MemoryPreferences savedPreferences;
  std::unique_ptr<GameHost> host;
  engine::MemoryPreferences* prefs = nullptr;
  FakePublisherSdk* publisher = nullptr;
  engine::ScopedLogCapture log;
};

TEST_F(Boot, PublishesEveryManagerAndHandsOutTheSavedRecordsBeforeTheFirstFrame) {
  GameManager& manager = Launch();
  EXPECT_EQ(GameManager::THIS, &manager);
  EXPECT_EQ(SSingleton<GameData>::THIS, &host->Data());
  EXPECT_EQ(Singleton<SaveManagerCore>::THIS, &host->Saves());
  EXPECT_EQ(LevelManagerBase::THIS, manager.levelManagerBase.Get());
  EXPECT_EQ(AudioManager::THIS, manager.audioManager.Get());
  EXPECT_EQ(ParticleManager::THIS, manager.particleManager.Get());
  EXPECT_NE(World::THIS, nullptr);
  EXPECT_NE(CameraManager::THIS, nullptr);
  EXPECT_NE(MetaManager::THIS, nullptr);
  EXPECT_NE(MenuNavigator::THIS, nullptr);
  ASSERT_NE(host->Saves().SaveData, nullptr);
  // The managers must point into the one save record, not hold copies, or their changes would be
  // lost at the next save.
  EXPECT_EQ(OnboardingManager::THIS->SavedData, &Save().onboardingData);
  EXPECT_EQ(MissionManager::THIS->SavedData, &Save().missionData);
  EXPECT_EQ(AnalyticsManager::THIS->SavedData(), &Save().analyticsData);
  EXPECT_EQ(host->GetScene().GetTime().FrameCount(), 0u);

  host.reset();  // a closed game leaves nothing published behind
  EXPECT_EQ(GameManager::THIS, nullptr);
  EXPECT_EQ(Singleton<SaveManagerCore>::THIS, nullptr);
  EXPECT_EQ(SSingleton<GameData>::THIS, nullptr);
  EXPECT_EQ(World::THIS, nullptr);
}

TEST_F(Boot, ASavedCellOfAnItemTheDatabaseNoLongerKnowsIsEmptiedAtLoad) {
  const nlohmann::json items = {
      {"metaItems",
       {{{"assetIndex", 0}, {"guid", "ring"}, {"title", "t"}, {"type", "Ring"}, {"rarity", "Common"},
         {"buffInfo", {{{"buffType", "Damage"}, {"values", {1, 2, 3}}}}}}}}};
  Launch(true, items);
  auto& cells = Save().workerMetaInventoryData->equippedItems;
  cells.resize(2);
  cells[0].Set("ring", 0, 1, false);
  // The second cell names an item that is not in items, and is marked fresh, so the test can see
  // both the guid and the mark being cleared.
  cells[1].Set("retired", 0, 1, true);
  Quit();

  Launch(true, items);
  auto& loaded = Save().workerMetaInventoryData->equippedItems;
  // The cell is emptied in place rather than removed, so the remaining cells keep their positions.
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].guid, "ring");
  EXPECT_TRUE(loaded[1].IsEmpty());
  EXPECT_FALSE(loaded[1].fresh);
}

TEST_F(Boot, FirstLaunchBuildsTheCinematicAndNothingElse) {
  // The cinematic world is built behind the loading screen's steps (a few seconds).
  auto finishLoading = [this] {
    // Bounded at 1200 frames, 20 seconds, so a load that never finishes fails the check after it
    // instead of hanging the run.
    for (int i = 0; i < 60 * 20 && !LevelManager::CinematicLevel; ++i) host->GetScene().Frame(kFrame);
  };
  Launch();
  host->GetScene().Frame(kFrame);
  EXPECT_FALSE(log.Contains("game_in"));
  EXPECT_FALSE(log.Contains("app_home_show"));
  // The fresh record is written at the first save moment, not at boot.
  EXPECT_FALSE(std::filesystem::exists(host->Saves().PlayerSavePath()));
  finishLoading();
  EXPECT_TRUE(LevelManager::CinematicLevel);
  EXPECT_EQ(LevelManager::currentWorldSaveData, nullptr);
  Quit();
  EXPECT_TRUE(std::filesystem::exists(host->Saves().PlayerSavePath()));

  // Until the cinematic portal is passed, every launch replays it.
  Launch();
  finishLoading();
  EXPECT_TRUE(LevelManager::CinematicLevel);
}

TEST_F(Boot, AReturningPlayerGetsTheInterstitialThenTheCurrentWorldWithoutASave) {
  GameManager& first = Launch();
  host->GetScene().Frame(kFrame);
  first.CompleteCinematicVersionKey();
  EXPECT_TRUE(GameManager::IsVersionKeyComplete("Cinematic_"));
  Save().level = 3;
  Quit();

  Launch();
  // Taken after the launch but before the first frame, so the comparison at the end sees just what
  // loading the world wrote.
  const auto playerFileBefore = std::filesystem::last_write_time(host->Saves().PlayerSavePath());
  host->GetScene().Frame(kFrame);
  EXPECT_FALSE(LevelManager::CinematicLevel);
  ASSERT_NE(LevelManager::currentWorldSaveData, nullptr);
  // Save ids count from 0: level 3 has id 2, and its world file would be WorldSavePath(2).
  EXPECT_EQ(LevelManager::currentWorldSaveData->saveID, 2);
  const std::string& text = log.Text();
  // The positions in the log give the order of events: the interstitial, then the home event, then
  // the world. A swap would still log all three, so finding them is not enough.
  const auto interstitial = text.find("interstitial requested at 'game_in'");
  const auto home = text.find("app_home_show");
  const auto world = text.find("world of level 3 loaded");
  ASSERT_NE(interstitial, std::string::npos) << text;
  ASSERT_NE(home, std::string::npos) << text;
  ASSERT_NE(world, std::string::npos) << text;
  EXPECT_LT(interstitial, home);
  EXPECT_LT(home, world);
  // Loading the current world at boot saves nothing.
  EXPECT_EQ(std::filesystem::last_write_time(host->Saves().PlayerSavePath()), playerFileBefore);
  EXPECT_FALSE(std::filesystem::exists(host->Saves().WorldSavePath(2)));
}

TEST_F(Boot, AnalyticsStartAQuarterSecondAfterTheSdkDoes) {
  Launch(/*publisherStarted=*/false);
  // Half a second, twice the delay, passes without a start, which shows that the wait counts from
  // the SDK's start and not from the boot.
  for (int i = 0; i < 30; ++i) host->GetScene().Frame(kFrame);
  EXPECT_TRUE(publisher->Events().empty());  // the SDK never started: nothing is reported

  publisher->Initialize();
  for (int i = 0; i < 14; ++i) host->GetScene().Frame(kFrame);  // 0.233 s
  auto started = [&] {
    for (const auto& event : publisher->Events())
      if (event.name == "gameplay_started") return true;
    return false;
  };
  EXPECT_FALSE(started());
  for (int i = 0; i < 2; ++i) host->GetScene().Frame(kFrame);  // 0.267 s
  EXPECT_TRUE(started());
}

TEST_F(Boot, EconomyMultiplierFollowsTheAgeAndSeesLaterRemoteValues) {
  Launch();
  engine::RemoteConfigStore& remote = publisher->RemoteConfig();
  // Age n gets 1 + n / 10, so a result names the age that was read. Level 9, past the seven
  // values, uses age 7's 1.7.
  for (int age = 1; age <= 7; ++age)
    remote.Deliver("F_ECONOMY_MULTIPLIER_AGE_" + std::to_string(age), 1.0 + age / 10.0);
  struct Case {
    int level;
    float multiplier;
  };
  for (const Case c : {Case{1, 1.1f}, Case{5, 1.5f}, Case{7, 1.7f}, Case{9, 1.7f}}) {
    Save().level = c.level;
    EXPECT_FLOAT_EQ(GameManager::CurrentRoomEconomyMultiplier(), c.multiplier) << "level " << c.level;
  }
  Save().level = 2;
  remote.Deliver("F_ECONOMY_MULTIPLIER_AGE_2", 3.0);
  EXPECT_FLOAT_EQ(GameManager::CurrentRoomEconomyMultiplier(), 3.0f);
}

TEST_F(Boot, TheTimeScaleEasesTowardTheProductOfTheFactorsOrJumpsWhenAskedTo) {
  GameManager& manager = Launch();
  engine::Scene& scene = host->GetScene();
  scene.Frame(kFrame);
  manager.SetGameTimeScale(0.0f);
  EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), 1.0f);  // eased: nothing moves until a frame runs
  float expected = 1.0f;
  for (int i = 0; i < 3; ++i) {
    scene.Frame(kFrame);
    // Each frame covers 12 x 1/60 = 0.2 of what is left: 1, 0.8, 0.64, 0.512. The step uses
    // unscaled frame time; scaled time would shrink with the scale, and the easing would slow down
    // as it nears a stop.
    expected += (0.0f - expected) * (kFrame * 12.0f);
    EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), expected) << "frame " << i;
  }
  // 0.1 x 12 is 1.2, which must be capped at 1, or the scale would overshoot below zero.
  scene.Frame(0.1f);  // a frame of 1/12 s or longer snaps to the target
  EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), 0.0f);

  manager.SetGameTimeScaleImmediate(1.0f);
  EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), 1.0f);
  MetaMenu::THIS->TimeScale = 0.5f;
  CameraManager::THIS->camFollower->TimeScale = 0.05f;
  // No frame runs after the two factors are written, so the new scale has to be asked for. The
  // target is the product, 1 x 0.5 x 0.05 = 0.025, so one factor of zero stops the game whatever
  // the others are.
  GameManager::UpdateTimeScaleImmediate();
  EXPECT_FLOAT_EQ(manager.targetTimeScale, 0.025f);
  EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), 0.025f);
  manager.SetGameTimeScaleImmediate(0.0f);
  EXPECT_FLOAT_EQ(scene.GetTime().TimeScale(), 0.0f);
}

TEST_F(Boot, TheReviewIsPromptedOncePerRunAndNeverAfterThePlayerRated) {
  GameManager& manager = Launch();
  manager.PromptAppReview();
  EXPECT_TRUE(Save().accountData.PromptedRateForThisSession);
  EXPECT_FALSE(Save().accountData.rated);
  Quit();

  // The prompt state is not saved: the next run may prompt again.
  GameManager& second = Launch();
  EXPECT_FALSE(Save().accountData.PromptedRateForThisSession);
  GameManager::OnReviewOperationFinished();
  EXPECT_TRUE(Save().accountData.rated);
  EXPECT_TRUE(std::filesystem::exists(host->Saves().PlayerSavePath()));  // saved at once
  second.PromptAppReview();
  EXPECT_FALSE(Save().accountData.PromptedRateForThisSession);

  // Rated is saved: no later run prompts.
  GameManager& third = Launch();
  // No Quit came after the rating, so this rests on the save made by OnReviewOperationFinished and
  // not on the pause save.
  EXPECT_TRUE(Save().accountData.rated);
  third.PromptAppReview();
  EXPECT_FALSE(Save().accountData.PromptedRateForThisSession);
}

TEST_F(Boot, VersionKeysAreStoredAsOneOrZero) {
  Launch();
  EXPECT_EQ(GameManager::GetVersionKey("LevelStart", "3"), "LevelStart_3");
  EXPECT_EQ(GameManager::CinematicVersionKey(), "Cinematic_");
  EXPECT_FALSE(GameManager::IsVersionKeyComplete("Seen_1"));
  GameManager::SetVersionKeyBool("Seen_1", true);
  EXPECT_TRUE(GameManager::IsVersionKeyComplete("Seen_1"));
  EXPECT_EQ(prefs->GetInt("Seen_1"), 1);
  GameManager::SetVersionKeyBool("Seen_1", false);
  EXPECT_EQ(prefs->GetInt("Seen_1"), 0);
  prefs->SetInt("Seen_2", 2);
  // Just 1 counts as complete; another non-zero number does not.
  EXPECT_FALSE(GameManager::IsVersionKeyComplete("Seen_2"));
}

TEST_F(Boot, LevelQueriesReadTheSavedLevelAndLeaveBoundsToTheCaller) {
  Launch();
  Save().level = 1;
  EXPECT_FALSE(LevelManagerBase::HasPreviousLevel());
  EXPECT_TRUE(LevelManagerBase::HasNextLevel());
  EXPECT_EQ(LevelManagerBase::NextLevelIndex(), 2);
  // Saved levels start at 1 and rows at 0. Comparing addresses shows that the queries hand out the
  // table's own rows, not copies.
  EXPECT_EQ(&LevelManagerBase::CurrentLevelData(), &host->Data().levels[0]);
  EXPECT_EQ(&LevelManagerBase::NextLevelData(), &host->Data().levels[1]);

  Save().level = 5;
  EXPECT_TRUE(LevelManagerBase::HasPreviousLevel());
  EXPECT_FALSE(LevelManagerBase::HasNextLevel());
  EXPECT_EQ(LevelManagerBase::LevelUp(), 6);  // not bounded: callers check HasNextLevel
  EXPECT_EQ(LevelManagerBase::CurrentLevelIndex(), 6);
  EXPECT_EQ(&LevelManagerBase::CurrentLevelData(), &host->Data().levels[4]);  // past the last: the last row
  EXPECT_EQ(&LevelManagerBase::CurrentLevelVisualData(), &host->Data().levels[4].visualData);
  // LevelDown returns the new level and steps back from 6, beyond the table, to 5, so the stored
  // number was really raised and not clamped.
  EXPECT_EQ(LevelManagerBase::LevelDown(), 5);
}

}  // namespace

/*
 * Checks how analytics records wait in a queue and leave it as events for a fake publisher. The
 * queue belongs to the test and is handed over by GaInit; from then on progress calls append to it
 * and scene frames empty it at a fixed pace. Menu and end-of-game events skip the queue. No real
 * time passes: a test decides when frames run, and the publisher stamps events with the scene's
 * time.
 */
#include "game/guidance/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "support/TestServices.h"

namespace {

using Strings = std::vector<std::string>;

// Members are initialised in order of declaration, whatever the constructor lists: the clock
// before the scene that uses it, and the manager last, because it lives on an object of that
// scene.
class AnalyticsManagerTest : public ::testing::Test {
 protected:
  explicit AnalyticsManagerTest(bool publisherStarted = true)
      : fakes_(TestServices::Make(publisherStarted)),
        manager_(scene_.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>()) {
    // Puts event times on the same scale as the scene, so the tests can compare them with frame
    // times.
    fakes_.publisher->SetTimeSource([this] { return scene_.GetTime().UnscaledTotalTime(); });
    Configure("1.0");
  }

  // May be called again to act as a newer application version. The preferences object is kept, so
  // marks stored under the old version remain.
  void Configure(std::string version) {
    AnalyticsManager::Services s;
    s.publisher = fakes_.publisher;
    s.gameAnalytics = fakes_.gameAnalytics;
    s.preferences = &preferences_;
    s.appVersion = std::move(version);
    // Read through a callback, so a test can change level_ without configuring again.
    s.currentLevel = [this] { return level_; };
    manager_.Configure(std::move(s));
  }

  // Runs frames of 50 ms until the queue is empty (or a minute has passed).
  void DrainQueue() {
    // 1200 frames of 0.05 s make the minute. The limit lets a stuck queue fail a test instead of
    // hanging it.
    for (int i = 0; i < 1200 && !data_.records.empty(); ++i) Frame();
    Frame();
  }
  void Frame() { scene_.Frame(0.05f); }
  void RunSeconds(double seconds) {
    // Steps of 0.05 do not add up exactly, so a frame more than expected may run; read the scene's
    // clock where the exact time matters.
    for (double t = 0; t < seconds; t += 0.05) Frame();
  }

  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  engine::Scene scene_{1, clock_};
  TestServices fakes_;
  engine::MemoryPreferences preferences_;
  AnalyticsManager::Data data_;
  int level_ = 1;
  AnalyticsManager& manager_;
};

TEST_F(AnalyticsManagerTest, RecordsLeaveInOrderOneAtATimeAtTheirPace) {
  manager_.GaInit(data_);
  manager_.LevelStarted(1);
  manager_.OnboardingStepComplete(1);  // three steps in one frame
  manager_.OnboardingStepComplete(2);
  manager_.OnboardingStepComplete(3);
  manager_.CinematicComplete();
  // Five records become eight events, since each of the three onboarding steps is sent as a
  // started and completed pair.
  ASSERT_EQ(data_.records.size(), 5u);
  ASSERT_TRUE(manager_.UnstackingAnalytics());

  // A record leaves the queue only once its event was handed to the SDK.
  while (fakes_.publisher->Events().empty()) Frame();
  EXPECT_EQ(data_.records.size(), 4u);

  DrainQueue();
  EXPECT_FALSE(manager_.UnstackingAnalytics());
  EXPECT_EQ(fakes_.publisher->EventTexts(),
            (Strings{"level_started level=1", "tutorial_step_started step=1", "tutorial_step_completed step=1",
                     "tutorial_step_started step=2", "tutorial_step_completed step=2",
                     "tutorial_step_started step=3", "tutorial_step_completed step=3",
                     "checkpoint name=CinematicComplete"}));

  const auto& e = fakes_.publisher->Events();
  // Absorbs rounding in the summed frame times.
  const double slack = 1e-4;
  EXPECT_GE(e[0].at, 1.25 - slack) << "a level start waits a further second";
  // These indices are the first events of the records after the level start, each at least 0.25 s
  // behind the previous one. The even indices are the second halves of pairs, sent in the same
  // frame, so their times match exactly.
  for (std::size_t i : {1u, 3u, 5u, 7u}) EXPECT_GE(e[i].at - e[i - 1].at, 0.25 - slack) << i;
  for (std::size_t i : {2u, 4u, 6u}) EXPECT_EQ(e[i].at, e[i - 1].at) << "started and completed go together";
}

TEST_F(AnalyticsManagerTest, ALevelStartIsQueuedOncePerVersionAndLevel) {
  manager_.GaInit(data_);
  level_ = 2;
  manager_.LevelStarted(2);
  manager_.LevelStarted(2);
  // No frame runs in this test, so nothing leaves the queue and its size counts the accepted level
  // starts.
  ASSERT_EQ(data_.records.size(), 1u);
  EXPECT_EQ(preferences_.GetInt("LevelStart_1.0_2"), 1);

  level_ = 3;
  manager_.LevelStarted(3);
  EXPECT_EQ(data_.records.size(), 2u);

  // The stored mark contains the version, so level 2 counts as new under 1.1 although
  // "LevelStart_1.0_2" is still set.
  Configure("1.1");  // an update of the application
  level_ = 2;
  manager_.LevelStarted(2);
  EXPECT_EQ(data_.records.size(), 3u);
  EXPECT_EQ(data_.records.back().valueInt, 2);
}

TEST_F(AnalyticsManagerTest, ARecordOfUnknownTypeIsDroppedAndTheQueueMovesOn) {
  // The unknown record goes first, where it would block the checkpoint if it were not dropped.
  data_.records = {{static_cast<AnalyticsRecordType>(99), "", 7}, {AnalyticsRecordType::Checkpoint, "A", 0}};
  engine::ScopedLogCapture log;
  manager_.GaInit(data_);
  DrainQueue();
  EXPECT_TRUE(data_.records.empty());
  EXPECT_EQ(fakes_.publisher->EventTexts(), Strings{"checkpoint name=A"});
  EXPECT_TRUE(log.Contains("unknown type 99")) << log.Text();
}

TEST_F(AnalyticsManagerTest, CheckpointTextsNameWhatHappened) {
  manager_.GaInit(data_);
  manager_.WorldToolUnlocked(ToolType::Tool3);
  manager_.PlayerToolUpgraded(ToolType::ToolRV2);
  // The expected text shows the rule for names: spaces and the slash are removed, the underscore
  // stays, and the 2 goes into the AGE prefix.
  manager_.BuildingComplete(2, "Big Farm/Mill_Farm 1");
  manager_.EffigyBreak(EffigyType::Effigy4);
  manager_.CinematicComplete();
  Strings texts;
  for (const auto& r : data_.records) texts.push_back(r.str);
  EXPECT_EQ(texts, (Strings{"WORLD_TOOL_UNLOCK:Tool3", "PLAYER_TOOL_UPGRADE:ToolRV2", "AGE2_BigFarmMill_Farm1",
                            "EFFIGY_Effigy4", "CinematicComplete"}));
}

TEST_F(AnalyticsManagerTest, FlowEventsGoOutAtOnce) {
  manager_.MenuOpened("MetaMenu");
  manager_.MenuClosed("MetaMenu");
  // This single call sends two events, gameplay_started and then game_ended.
  manager_.NoMoreLevelsToPlay();
  EXPECT_EQ(fakes_.publisher->EventTexts(),
            (Strings{"menu_opened menu=MetaMenu", "menu_closed menu=MetaMenu", "gameplay_started", "game_ended"}));
}

class AnalyticsBeforeTheSdkStarts : public AnalyticsManagerTest {
 protected:
  AnalyticsBeforeTheSdkStarts() : AnalyticsManagerTest(false) {}
};

TEST_F(AnalyticsBeforeTheSdkStarts, RecordsFromAnEarlierRunSendOnceItIsReady) {
  data_.records = {{AnalyticsRecordType::Checkpoint, "Left1", 0}, {AnalyticsRecordType::LevelCompleted, "", 0}};
  manager_.GaInit(data_);
  // The repeated call must not start the SDK a second time.
  manager_.GaInit(data_);
  EXPECT_EQ(fakes_.gameAnalytics->starts, 1);

  // Far longer than the 0.25 s pace, so the silence can only come from the SDK not being ready.
  RunSeconds(2.0);
  EXPECT_TRUE(fakes_.publisher->Events().empty()) << "nothing is handed to an SDK that has not started";
  EXPECT_EQ(data_.records.size(), 2u);

  const double readyAt = scene_.GetTime().UnscaledTotalTime();
  fakes_.publisher->Initialize();
  DrainQueue();  // no new record is needed to get them going
  EXPECT_EQ(fakes_.publisher->EventTexts(), (Strings{"checkpoint name=Left1", "level_completed"}));
  // The pace is counted from the moment the SDK is ready; the two seconds already spent waiting do
  // not shorten it.
  EXPECT_GE(fakes_.publisher->Events()[0].at, readyAt + 0.25 - 1e-4);
}

}  // namespace

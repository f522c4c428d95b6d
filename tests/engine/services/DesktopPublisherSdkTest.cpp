#include "engine/services/DesktopPublisherSdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/services/DesktopGameAnalyticsSdk.h"
#include "support/TempFolder.h"

namespace {

// A missing file gives an empty list, while a line that is not valid JSON throws and so fails the
// test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class DesktopPublisherSdkTest : public ::testing::Test {
 protected:
  // Call it before Make for values that must hold from the start. A failed assertion here returns
  // only from this helper; the test goes on.
  void WriteConfig(std::string_view text) {
    ASSERT_TRUE(engine::Files::ReplaceAtomically(folder_ / "remote_config.json", text));
  }
  // Each call stands for a new run of the game over the same folder and clock.
  std::unique_ptr<engine::DesktopPublisherSdk> Make() {
    return std::make_unique<engine::DesktopPublisherSdk>(engine::DataFolder(folder_.Path()), clock_);
  }
  // One poll interval later, then the frame's update.
  void NextPoll(engine::DesktopPublisherSdk& sdk) {
    clock_->Advance(1.0);
    sdk.Update();
  }

  TempFolder folder_;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
};

TEST_F(DesktopPublisherSdkTest, StartsOnItsFirstUpdateWithTheFileValuesInForce) {
  WriteConfig(R"({"F_ECONOMY_MULTIPLIER_AGE_2": 2, "B_HVA_ENABLED": true})");
  auto sdk = Make();
  auto age2 = sdk->RemoteConfig().GetDouble("F_ECONOMY_MULTIPLIER_AGE_2", 1.0);
  EXPECT_DOUBLE_EQ(*age2, 2.0) << "values are in force before the first frame";
  EXPECT_TRUE(*sdk->RemoteConfig().GetBool("B_HVA_ENABLED", false));
  // The file does not name this key, so the caller's default holds.
  EXPECT_DOUBLE_EQ(*sdk->RemoteConfig().GetDouble("F_ECONOMY_MULTIPLIER_AGE_1", 1.0), 1.0);

  int started = 0, configured = 0;
  // Both are connected before the first Update, which is when they fire; the second Update must
  // not fire them again.
  sdk->Initialized().Connect([&] { ++started; });
  sdk->RemoteConfigInitialized().Connect([&] { ++configured; });
  EXPECT_FALSE(sdk->IsInitialized());
  sdk->Update();
  sdk->Update();
  EXPECT_TRUE(sdk->IsInitialized());
  EXPECT_TRUE(sdk->IsRemoteConfigInitialized());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(configured, 1);
}

TEST_F(DesktopPublisherSdkTest, FollowsTheFileWhileRunningAndKeepsValuesOverABadOne) {
  WriteConfig(R"({"I_FIRST_IS": 120})");
  auto sdk = Make();
  auto firstIs = sdk->RemoteConfig().GetInt("I_FIRST_IS", 300);
  sdk->Update();

  WriteConfig(R"({"I_FIRST_IS": 45, "I_PICKABLE_DROP": 50})");
  // The clock has not moved since the last Update, so the new file is not read yet.
  sdk->Update();
  EXPECT_EQ(*firstIs, 120) << "the file is looked at once per poll interval";
  NextPoll(*sdk);
  EXPECT_EQ(*firstIs, 45);

  {
    engine::ScopedLogCapture log;
    // Cut off after the comma, so it does not parse and the 45 from the last good file stays.
    WriteConfig(R"({"I_FIRST_IS": 10,)");
    NextPoll(*sdk);
    EXPECT_EQ(*firstIs, 45) << "a malformed file is ignored";
    EXPECT_TRUE(log.Contains("error: " + (folder_ / "remote_config.json").string())) << log.Text();
  }
  {
    engine::ScopedLogCapture log;
    std::filesystem::remove(folder_ / "remote_config.json");
    NextPoll(*sdk);
    EXPECT_EQ(*firstIs, 45) << "a removed file keeps the values in force";
  }
  WriteConfig(R"({"I_FIRST_IS": 15})");
  NextPoll(*sdk);
  EXPECT_EQ(*firstIs, 15);
  // The new file leaves this key out, so the 50 delivered earlier gives way to the default of 100.
  EXPECT_EQ(sdk->RemoteConfig().GetInt("I_PICKABLE_DROP", 100)->Value(), 100);
}

TEST_F(DesktopPublisherSdkTest, EventsAreAppendedAsJsonLines) {
  {
    // The scope destroys the SDK before a second one opens the same file.
    auto sdk = Make();
    sdk->LevelStarted(3);
    sdk->Checkpoint("AGE1_Barrack");
    sdk->MenuOpened("Shop\xff");  // text that is not UTF-8 must not lose the event
  }
  Make()->LevelCompleted();  // a later run appends
  const auto lines = ReadLines(folder_ / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "level_started");
  EXPECT_EQ(lines[0]["level"], 3);
  // The clock is not advanced in this test, so the time of the event is still the current one.
  EXPECT_EQ(lines[0]["ticks"], clock_->NowTicks());
  EXPECT_EQ(lines[1]["name"], "AGE1_Barrack");
  EXPECT_EQ(lines[2]["event"], "menu_opened");
  EXPECT_EQ(lines[3]["event"], "level_completed");
}

TEST_F(DesktopPublisherSdkTest, GameAnalyticsStartsOneSessionPerRun) {
  engine::DesktopGameAnalyticsSdk sdk(engine::DataFolder(folder_ / "nested"), clock_, "1.2.0");
  sdk.Initialize();
  sdk.Initialize();
  // Read while the SDK is alive, so the line must have reached the file by the time Initialize
  // returns. The second Initialize adds none.
  const auto lines = ReadLines(folder_ / "nested" / "game_analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "session_start");
  EXPECT_EQ(lines[0]["build"], "1.2.0");
}

}  // namespace

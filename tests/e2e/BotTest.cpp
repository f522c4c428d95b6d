// The bot plays the game through the sim program as a player would, from a fresh data folder,
// and its report says what it did and which rules the game broke.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/SimProcess.h"
#include "engine/Files.h"

namespace {

class Bot : public SimTest {
 protected:
  std::filesystem::path ReportPath() const { return dataDir_.parent_path() / (dataDir_.filename().string() + "-report.json"); }
  void TearDown() override {
    std::filesystem::remove(ReportPath());
    SimTest::TearDown();
  }
  nlohmann::json Report() const {
    const auto text = engine::Files::ReadWhole(ReportPath());
    if (!text) return {};
    return nlohmann::json::parse(*text, nullptr, false);
  }
};

// From a fresh install to the second age: the bot plays the opening scene into the first age,
// takes that age through all its tools, fills its outposts for their keys and walks through the
// portal into the second age. The game broke no rule (the hero used to arrive carrying its last
// load beyond the new tool's capacity) and logged no error (the opening scene's saber used to go
// back to a pool already let go).
TEST_F(Bot, PlaysFromAFreshInstallThroughTheOpeningSceneAndTheFirstAge) {
  const SimOutcome outcome = RunSim(DataDir() + " --bot --until-level 2 --report '" + ReportPath().string() + "'");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  const nlohmann::json report = Report();
  ASSERT_TRUE(report.is_object()) << outcome.output;
  EXPECT_TRUE(report["completed"].get<bool>()) << outcome.output;
  EXPECT_EQ(report["finalLevel"], 2);
  ASSERT_GE(report["ages"].size(), 2u) << outcome.output;
  EXPECT_EQ(report["ages"][0]["level"], 0) << "a first launch plays the opening scene";
  const nlohmann::json& first = report["ages"][1];
  EXPECT_EQ(first["level"], 1) << "the opening scene hands over to the first age";
  EXPECT_EQ(first["evolutions"], 4) << "the first age's tools, one to five";
  EXPECT_GT(first["deposits"].get<int>(), 0);
  EXPECT_EQ(first["keys"], 2) << "one key from each outpost";
  EXPECT_EQ(first["deaths"], 0) << "the bot keeps to the light";
  EXPECT_GT(report["invariants"]["framesChecked"].get<int>(), 0);
  EXPECT_TRUE(report["invariants"]["violations"].empty()) << report["invariants"].dump(2);
  EXPECT_EQ(report["log"]["errors"], 0) << report["log"].dump(2);
  EXPECT_EQ(report["log"]["warnings"], 0) << report["log"].dump(2);
  EXPECT_EQ(report["seed"], 1);
}

// The whole game: the opening scene and all five ages, each through its tools, outposts and
// portal, with no death, no broken rule and nothing logged as an error or a warning; and the
// content keeps its pace (each age 8 to 16 minutes of the bot's play, none more than a minute
// shorter than the one before, no long idle wait for a regrowth: the run prints its table).
TEST_F(Bot, PlaysAllFiveAgesFromAFreshInstall) {
  const SimOutcome outcome = RunSim(DataDir() + " --bot --report '" + ReportPath().string() + "'");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  const nlohmann::json report = Report();
  ASSERT_TRUE(report.is_object()) << outcome.output;
  EXPECT_TRUE(report["completed"].get<bool>()) << outcome.output;
  EXPECT_EQ(report["finalLevel"], 5);
  ASSERT_EQ(report["ages"].size(), 6u) << outcome.output;
  for (int level = 1; level <= 5; ++level) {
    const nlohmann::json& age = report["ages"][static_cast<std::size_t>(level)];
    EXPECT_EQ(age["level"], level);
    EXPECT_GE(age["evolutions"].get<int>(), 4) << "age " << level << ": its tools, first to last";
    EXPECT_EQ(age["keys"], 2) << "age " << level << ": one key from each outpost";
    EXPECT_EQ(age["deaths"], 0) << "age " << level;
    EXPECT_TRUE(age["playedWhole"].get<bool>()) << "age " << level;
  }
  EXPECT_TRUE(report["paceProblems"].empty()) << report["paceProblems"].dump(2) << "\n" << outcome.output;
  EXPECT_TRUE(report["invariants"]["violations"].empty()) << report["invariants"].dump(2);
  EXPECT_EQ(report["log"]["errors"], 0) << report["log"].dump(2);
  EXPECT_EQ(report["log"]["warnings"], 0) << report["log"].dump(2);
}

// A player who leaves now and then (the run ends, the game pauses and saves) and comes back to the
// same folder still finishes the game, and the level and the tool never go back.
TEST_F(Bot, StoppedAndStartedAgainItStillFinishesAndNeverGoesBack) {
  int level = 0;
  int tool = -1;
  bool completed = false;
  for (int session = 0; session < 40 && !completed; ++session) {
    const SimOutcome outcome = RunSim(DataDir() + " --bot --seconds 420 --report '" + ReportPath().string() + "'");
    const nlohmann::json report = Report();
    ASSERT_TRUE(report.is_object()) << outcome.output;
    ASSERT_TRUE(report["invariants"]["violations"].empty()) << "session " << session << "\n" << report["invariants"].dump(2);
    ASSERT_EQ(report["log"]["errors"], 0) << "session " << session << "\n" << outcome.output;
    completed = report["completed"].get<bool>();
    EXPECT_EQ(outcome.status, completed ? 0 : 1) << outcome.output;
    if (!completed) {
      EXPECT_EQ(outcome.output.find("bot: stuck"), std::string::npos) << outcome.output;
    }

    const auto text = engine::Files::ReadWhole(dataDir_ / "Save" / "Player.json");
    ASSERT_TRUE(text) << "session " << session << " saved nothing";
    const nlohmann::json save = nlohmann::json::parse(*text);
    const int savedLevel = save["level"].get<int>();
    int savedTool = -1;
    for (const nlohmann::json& record : save["$refs"])
      if (record.value("$type", "") == "Player.PlayerData") savedTool = record["toolType"].get<int>();
    EXPECT_GE(savedLevel, level) << "session " << session;
    if (savedLevel == level) {
      EXPECT_GE(savedTool, tool) << "session " << session << " at level " << level;
    }
    level = savedLevel;
    tool = savedTool;
  }
  EXPECT_TRUE(completed) << "still at level " << level << " with tool " << tool;
  EXPECT_EQ(level, 5);
}

TEST_F(Bot, ItsOptionsNeedTheBot) {
  for (const char* arguments : {"--until-level 2", "--report r.json", "--bot --until-level 0", "--bot --until-level 7"}) {
    const SimOutcome outcome = RunSim(DataDir() + " " + arguments);
    EXPECT_EQ(outcome.status, 2) << arguments << "\n" << outcome.output;
  }
}

}  // namespace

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

// From a fresh install to the second age: the bot plays the opening scene into the first age and
// takes that age through all its tools, then either reaches the second age or, where the game
// leaves it nothing to do, says where it stood and fails the run. Either way the game broke no
// rule and logged no error (the opening scene's saber used to go back to a pool already let go).
TEST_F(Bot, PlaysTheOpeningSceneAndTheFirstAgeThroughEveryToolAndReportsWhatItDid) {
  const SimOutcome outcome = RunSim(DataDir() + " --bot --until-level 2 --report '" + ReportPath().string() + "'");
  const nlohmann::json report = Report();
  ASSERT_TRUE(report.is_object()) << outcome.output;
  if (outcome.status == 0) {
    EXPECT_TRUE(report["completed"].get<bool>());
    EXPECT_EQ(report["finalLevel"], 2);
  } else {
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_FALSE(report["completed"].get<bool>());
    EXPECT_NE(outcome.output.find("bot: stuck in phase"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("the hero at ("), std::string::npos) << "a stuck bot says where it stood\n" << outcome.output;
  }
  ASSERT_GE(report["ages"].size(), 2u) << outcome.output;
  EXPECT_EQ(report["ages"][0]["level"], 0) << "a first launch plays the opening scene";
  const nlohmann::json& first = report["ages"][1];
  EXPECT_EQ(first["level"], 1) << "the opening scene hands over to the first age";
  EXPECT_EQ(first["evolutions"], 4) << "the first age's tools, one to five";
  EXPECT_GT(first["deposits"].get<int>(), 0);
  EXPECT_EQ(first["deaths"], 0) << "the bot keeps to the light";
  EXPECT_GT(report["invariants"]["framesChecked"].get<int>(), 0);
  EXPECT_TRUE(report["invariants"]["violations"].empty()) << report["invariants"].dump(2);
  EXPECT_EQ(report["log"]["errors"], 0) << report["log"].dump(2);
  EXPECT_EQ(report["log"]["warnings"], 0) << report["log"].dump(2);
  EXPECT_EQ(report["seed"], 1);
}

TEST_F(Bot, ItsOptionsNeedTheBot) {
  for (const char* arguments : {"--until-level 2", "--report r.json", "--bot --until-level 0", "--bot --until-level 7"}) {
    const SimOutcome outcome = RunSim(DataDir() + " " + arguments);
    EXPECT_EQ(outcome.status, 2) << arguments << "\n" << outcome.output;
  }
}

}  // namespace

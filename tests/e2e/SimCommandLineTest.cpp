// Runs the ageforge-sim program as a player or a script would, and checks what it prints and
// the status it ends with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/SimProcess.h"

namespace {

class SimCommandLine : public SimTest {};

TEST_F(SimCommandLine, RejectsUnknownOptionsAndBadValuesWithStatusTwo) {
  for (const char* arguments : {"--no-such-option", "--frames many", "--lang fr", "--frames 1 --seconds 1"}) {
    const SimOutcome outcome = RunSim(DataDir() + " " + arguments);
    EXPECT_EQ(outcome.status, 2) << arguments << "\n" << outcome.output;
    EXPECT_NE(outcome.output.find("--help"), std::string::npos) << arguments << "\n" << outcome.output;
  }
}

TEST_F(SimCommandLine, BootsTheGameRunsTheFramesAndSavesWhenClosed) {
  const SimOutcome first = RunSim(DataDir() + " --frames 1200 --seed 7");
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("1200 frames"), std::string::npos) << first.output;
  // A first launch opens on the opening scene, which waits for the player's stick.
  EXPECT_NE(first.output.find("opening cinematic"), std::string::npos) << first.output;
  // Closing the game is a save moment: the first-launch record is on disk.
  EXPECT_TRUE(std::filesystem::exists(dataDir_ / "Save" / "Player.json"));
  EXPECT_TRUE(std::filesystem::exists(dataDir_ / "preferences.json"));

  const SimOutcome chinese = RunSim(DataDir() + " --frames 2 --lang zh");
  EXPECT_EQ(chinese.status, 0) << chinese.output;
  EXPECT_NE(chinese.output.find("texts in zh"), std::string::npos) << chinese.output;

  const SimOutcome unknownLevel = RunSim(DataDir() + " --frames 1 --level 999");
  EXPECT_EQ(unknownLevel.status, 2) << unknownLevel.output;
  EXPECT_NE(unknownLevel.output.find("--level 999"), std::string::npos) << unknownLevel.output;
}

}  // namespace

// How the sim ends: a signal is a player leaving (it saves, then quits), and a run whose progress
// could not be written says so and fails.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/SimProcess.h"

namespace {

namespace fs = std::filesystem;

class SimQuit : public SimTest {};

TEST_F(SimQuit, SIGINTSIGTERMAndSIGHUPSaveThenQuitAsAPlayerLeaving) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove_all(dataDir_);
    RunningProgram sim(SimProgram(), {"--data-dir", dataDir_.string(), "--seconds", "100000", "--level", "2"});
    ASSERT_TRUE(sim.Started());
    // The boot has begun once the preferences are written; from the first line of main on, the
    // signal is the game's to handle.
    ASSERT_TRUE(sim.WaitFor([&] { return fs::exists(dataDir_ / "preferences.json"); }, 60.0));
    ASSERT_FALSE(fs::exists(dataDir_ / "Save" / "Player.json"));
    sim.Signal(signal);
    const SimOutcome outcome = sim.Finish();
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find(" received; saving and quitting"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("level 2"), std::string::npos) << outcome.output;
    EXPECT_TRUE(fs::exists(dataDir_ / "Save" / "Player.json")) << outcome.output;
    EXPECT_TRUE(fs::exists(dataDir_ / "Save" / "World1.json")) << outcome.output;
  }
}

TEST_F(SimQuit, ARunThatCouldNotSaveSaysSoAndFails) {
  // Something that is not a folder where the saves go: every write fails, as on a full disk or a
  // folder the game may not write.
  fs::create_directories(dataDir_);
  std::ofstream(dataDir_ / "Save") << "not a folder";
  const SimOutcome outcome = RunSim(DataDir() + " --frames 30 --level 2");
  EXPECT_EQ(outcome.status, 1) << outcome.output;
  const std::size_t closing = outcome.output.find("ageforge-sim: 30 frames");
  ASSERT_NE(closing, std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find("; the save failed: ", closing), std::string::npos) << outcome.output;

  // The preferences (which hold whether the opening was seen) are progress too.
  fs::remove(dataDir_ / "Save");
  fs::remove(dataDir_ / "preferences.json");
  fs::create_directories(dataDir_ / "preferences.json");
  const SimOutcome noPreferences = RunSim(DataDir() + " --frames 30 --level 2");
  EXPECT_EQ(noPreferences.status, 1) << noPreferences.output;
  EXPECT_NE(noPreferences.output.find("; the save failed: preferences: "), std::string::npos) << noPreferences.output;

  // The same run where it can write ends well.
  fs::remove_all(dataDir_);
  const SimOutcome fine = RunSim(DataDir() + " --frames 30 --level 2");
  EXPECT_EQ(fine.status, 0) << fine.output;
  EXPECT_EQ(fine.output.find("the save failed"), std::string::npos) << fine.output;
}

}  // namespace

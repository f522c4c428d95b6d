// The shipped sim left to run for minutes of simulated time, as a player who boots the game and
// lets it idle would: a first launch (loading screen, then the first age) and a later world. Two
// and a half minutes is past the point where an effect pool that never emptied used to fill.
// Whatever runs in those minutes (ticks, regrowth, effects, saves) must log no error and no
// warning; a fault that only shows after a pool or a timer has filled up shows here.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/SimProcess.h"

namespace {

// Every line of `output` the log marked as an error or a warning.
std::string Complaints(const std::string& output) {
  std::istringstream lines(output);
  std::string line, found;
  while (std::getline(lines, line))
    if (line.rfind("[error]", 0) == 0 || line.rfind("[warning]", 0) == 0) found += line + "\n";
  return found;
}

class QuietPlay : public SimTest {};

TEST_F(QuietPlay, AFirstLaunchPlaysTwoAndAHalfMinutesOfTheOpeningSceneWithoutAnErrorOrWarning) {
  const SimOutcome run = RunSim(DataDir() + " --seconds 150");
  EXPECT_EQ(run.status, 0) << run.output;
  // Nobody steers the hero, so it waits in the opening scene.
  EXPECT_NE(run.output.find("opening cinematic"), std::string::npos) << run.output;
  EXPECT_EQ(Complaints(run.output), "");
}

// Each age asked for by name, as `--level N` starts it.
class QuietAge : public SimTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuietAge, PlaysTwoAndAHalfMinutesWithoutAnErrorOrWarning) {
  const std::string level = std::to_string(GetParam());
  const SimOutcome run = RunSim(DataDir() + " --level " + level + " --seconds 150");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("level " + level + " ("), std::string::npos) << run.output;
  EXPECT_EQ(Complaints(run.output), "");
}

INSTANTIATE_TEST_SUITE_P(Ages, QuietAge, ::testing::Range(1, 6));

}  // namespace

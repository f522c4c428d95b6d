// The bot's report judges the pace the content sets, from the ages it saw played whole, and
// keeps each idle wait for a regrowth in the age the wait began in.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/sim/bot/BotReport.h"

namespace {

constexpr double kMinute = 60.0;

// A run from a fresh install: the opening scene, then ages 1… of the given minutes each, the
// last one finished through its portal.
void PlayAges(BotReport& report, const std::vector<double>& minutes) {
  double now = 0.0;
  report.BeginAge(0, now);
  now += 0.5 * kMinute;
  for (std::size_t i = 0; i < minutes.size(); ++i) {
    report.BeginAge(static_cast<int>(i) + 1, now);
    now += minutes[i] * kMinute;
  }
  report.FinishAge(now);
}

TEST(BotReportPace, EachAgePlayedWholeKeepsToTheRule) {
  struct Case {
    const char* what;
    std::vector<double> minutes;
    std::vector<std::string> problems;
  };
  const std::vector<Case> cases = {
      {"a steady climb", {11.0, 12.0, 12.5, 13.0, 14.0}, {}},
      {"at the very bounds, shortening by exactly a minute", {8.0, 16.0, 15.0, 14.0, 13.0}, {}},
      {"too long", {12.0, 16.5, 16.0, 15.5, 15.0}, {"age 2 lasts 16.5 minutes, longer than 16.0"}},
      {"too short", {7.5, 9.0, 10.0, 11.0, 12.0}, {"age 1 lasts 7.5 minutes, shorter than 8.0"}},
      {"a drop of more than a minute",
       {14.7, 15.0, 15.8, 14.3, 15.0},
       {"age 4 lasts 14.3 minutes, more than 1.0 minutes shorter than age 3 (15.8)"}},
  };
  for (const Case& c : cases) {
    BotReport report;
    PlayAges(report, c.minutes);
    EXPECT_EQ(report.PaceProblems(), c.problems) << c.what;
  }
}

// A run stopped in the middle of an age, or started from a save in the middle of one, does not
// say how long the age lasts: neither is judged, nor compared with the next.
TEST(BotReportPace, AgesNotPlayedWholeAreNotJudged) {
  BotReport resumed;
  resumed.BeginAge(2, 0.0);  // from a save, two minutes before its portal
  resumed.BeginAge(3, 2.0 * kMinute);
  resumed.BeginAge(4, 14.0 * kMinute);
  resumed.EndAge(15.0 * kMinute);  // the run stops a minute into age 4
  EXPECT_TRUE(resumed.PaceProblems().empty());
  ASSERT_EQ(resumed.Ages().size(), 3u);
  EXPECT_FALSE(resumed.Ages()[0].PlayedWhole());
  EXPECT_TRUE(resumed.Ages()[1].PlayedWhole());
  EXPECT_FALSE(resumed.Ages()[2].PlayedWhole());

  // Once finished, an age keeps its length: the run ending later does not stretch it.
  BotReport finished;
  PlayAges(finished, {12.0});
  finished.EndAge(20.0 * kMinute);
  EXPECT_DOUBLE_EQ(finished.Ages().back().seconds, 12.0 * kMinute);
}

// The idle waits for a node to grow back: each counts once, in the age it began in, even when the
// age ends during it, and one still open when the run stops is counted too.
TEST(BotReportPace, IdleWaitsForARegrowthCountInTheirAge) {
  BotReport report;
  report.BeginAge(1, 0.0);
  report.BeginRegrowthWait(100.0);
  report.BeginRegrowthWait(105.0);  // still the same wait
  report.EndRegrowthWait(112.0);
  report.EndRegrowthWait(130.0);  // no wait open
  report.BeginRegrowthWait(200.0);
  report.BeginAge(2, 9.0 * kMinute);  // the portal took the hero mid-wait
  report.BeginRegrowthWait(600.0);
  report.EndAge(641.0);

  ASSERT_EQ(report.Ages().size(), 2u);
  const BotReport::Age& first = report.Ages()[0];
  EXPECT_DOUBLE_EQ(first.longestRegrowthWait, 9.0 * kMinute - 200.0);
  EXPECT_DOUBLE_EQ(first.regrowthWaitTotal, 12.0 + 9.0 * kMinute - 200.0);
  EXPECT_DOUBLE_EQ(report.Ages()[1].longestRegrowthWait, 41.0);

  BotReport bored;
  bored.BeginAge(0, 0.0);
  bored.BeginAge(1, 30.0);
  bored.BeginRegrowthWait(100.0);
  bored.EndRegrowthWait(131.0);
  bored.FinishAge(30.0 + 12.0 * kMinute);
  EXPECT_EQ(bored.PaceProblems(),
            std::vector<std::string>{"age 1: the bot stood 31 s waiting for a node to grow back, longer than 30 s"});
  EXPECT_EQ(bored.ToJson(true, 1, 0.0, 0.0, 1)["ages"][1]["longestRegrowthWait"], 31.0);
}

TEST(BotReportPace, TheTableHasARowPerAge) {
  BotReport report;
  PlayAges(report, {11.3, 12.0});
  report.Current().deaths = 1;
  report.Current().evolutions = 5;
  report.BeginAge(3, 24.0 * kMinute);
  std::ostringstream table;
  report.WritePaceTable(table);
  EXPECT_EQ(table.str(),
            "| age | minutes of play | deaths | evolutions | longest wait for a regrowth (s) | deposits | keys | workers | "
            "farms |\n"
            "|---|---|---|---|---|---|---|---|---|\n"
            "| opening scene | 0.5 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
            "| 1 | 11.3 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n"
            "| 2 | 12.0 | 1 | 5 | 0 | 0 | 0 | 0 | 0 |\n"
            "| 3 (unfinished) | 0.0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |\n");
}

}  // namespace

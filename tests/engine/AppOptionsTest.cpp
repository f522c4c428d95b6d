/*
 * Feeds argument lists to the shared command-line options inside the test process and checks the
 * values, the exit status and the text printed. The tests go through Parse, which builds a new CLI
 * app and options for each call, so nothing carries over from one command line to the next.
 */
#include "engine/AppOptions.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parsed {
  // Empty when parsing succeeded and the program may go on; otherwise the status it should exit
  // with, 0 after help.
  std::optional<int> status;
  engine::AppOptions options;
  std::string out;
  std::string err;
};

Parsed Parse(std::vector<const char*> args) {
  Parsed parsed;
  CLI::App app{"test", "ageforge-sim"};
  // CLI11 writes results into the variables bound to it, so these options must stay in place until
  // parsing is over.
  parsed.options.AddTo(app);
  // The parser expects argv as main gets it, with the program name first; without it the first
  // real argument would be taken for the name.
  args.insert(args.begin(), "ageforge-sim");
  std::ostringstream out, err;
  parsed.status = engine::ParseCommandLine(app, static_cast<int>(args.size()), args.data(), out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(AppOptions, ReadsEveryOptionAndLeavesUnsetOnesEmpty) {
  const Parsed none = Parse({});
  EXPECT_FALSE(none.status);
  EXPECT_TRUE(none.options.dataDir.empty());
  EXPECT_FALSE(none.options.frames || none.options.seconds || none.options.seed || none.options.level);
  EXPECT_EQ(none.options.lang, "");

  // The seed is 2^64 - 1, the largest unsigned 64-bit value, which a signed or floating-point step
  // on the way would spoil. Both spellings are covered, --frames=60 and the name and value as
  // separate arguments.
  const Parsed all = Parse({"--data-dir", "/tmp/ageforge-test", "--frames=60", "--seed", "18446744073709551615",
                            "--lang", "zh", "--level", "3"});
  ASSERT_FALSE(all.status) << all.err;
  EXPECT_EQ(all.options.dataDir, "/tmp/ageforge-test");
  EXPECT_EQ(all.options.frames, 60u);
  EXPECT_EQ(all.options.seed, 18446744073709551615ull);
  EXPECT_EQ(all.options.lang, "zh");
  EXPECT_EQ(all.options.level, 3);

  // Parsed on its own because --seconds is refused next to --frames.
  const Parsed seconds = Parse({"--seconds", "2.5", "--lang", "en"});
  ASSERT_FALSE(seconds.status) << seconds.err;
  EXPECT_EQ(seconds.options.seconds, 2.5);
}

TEST(AppOptions, UnknownOptionsAndBadValuesExitWithStatusTwoAndSayWhy) {
  // Each row is a whole command line. The row with 5 frames and 1 second holds two values that are
  // fine alone and fail only together. A nan is false in every ordered comparison, so a plain
  // check for "zero or less" would let it through, and 99999999999 doesn't fit a 32-bit int. The
  // last row names an existing file where a folder is needed.
  const std::vector<std::vector<const char*>> bad = {
      {"--frobnicate"},
      {"stray"},
      {"--frames"},
      {"--frames", "0"},
      {"--frames", "-3"},
      {"--frames", "ten"},
      {"--seconds", "0"},
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds", "1e300"},
      {"--frames", "5", "--seconds", "1"},
      {"--seed", "-1"},
      {"--seed", "0x"},
      {"--lang", "fr"},
      {"--level", "0"},
      {"--level", "2.5"},
      {"--level", "99999999999"},
      {"--data-dir", ""},
      {"--data-dir", AGEFORGE_SOURCE_DIR "/CMakeLists.txt"},
  };
  for (const auto& args : bad) {
    const Parsed parsed = Parse(args);
    std::string line;
    for (const char* a : args) line += std::string(a) + " ";
    EXPECT_EQ(parsed.status, engine::AppOptions::kUsageError) << line;
    EXPECT_NE(parsed.err.find("ageforge-sim: "), std::string::npos) << line << parsed.err;
    EXPECT_NE(parsed.err.find("--help"), std::string::npos) << line << parsed.err;
  }
  // The message has to quote the refused value, not just name the option.
  EXPECT_NE(Parse({"--lang", "fr"}).err.find("fr"), std::string::npos);
}

TEST(AppOptions, HelpListsTheSharedOptionsAndExitsWithZero) {
  const Parsed help = Parse({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--data-dir", "--frames", "--seconds", "--seed", "--lang", "--level"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // Help was asked for, so it belongs on the normal output and the error stream stays empty.
  EXPECT_TRUE(help.err.empty());
}

}  // namespace

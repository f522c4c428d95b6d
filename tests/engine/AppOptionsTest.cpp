/*
 * Feeds made-up command lines through the engine's own option set and parser, then checks the exit
 * status, the values stored and the text printed. Every case goes through one helper that builds a
 * new parser and new options, so no case sees values left by another. Accepted input leaves the
 * status empty; help and refused input fill it, with 0 and the usage error code respectively. The
 * tables of refused input pin down both the decision and the wording of the message.
 */
#include "engine/AppOptions.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parsed {
  // Empty means the parse succeeded and the program may go on; a value is the status to exit with.
  // Help therefore gives an engaged 0, which is not the same as empty.
  std::optional<int> status;
  engine::AppOptions options;
  std::string out;
  std::string err;
};

// Takes the arguments without the program name. The vector is a copy, so adding the name here does
// not alter the caller's list.
Parsed Parse(std::vector<const char*> args) {
  Parsed parsed;
  CLI::App app{"test", "ageforge-sim"};
  parsed.options.AddTo(app);
  // Position 0 of argv is the program name by convention, so without this the first real option
  // would be taken for it. It must come before size() and data() are read, as inserting can move
  // the storage.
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
  // These are optionals, so each operand asks whether a value is present, not whether it is
  // nonzero.
  EXPECT_FALSE(none.options.frames || none.options.seconds || none.options.seed || none.options.level);
  EXPECT_EQ(none.options.lang, "");

  // Mixes the "--name=value" and "--name value" spellings. The seed is 2^64 - 1, which a signed
  // 64-bit parse could not hold.
  const Parsed all = Parse({"--data-dir", "/tmp/ageforge-test", "--frames=60", "--seed", "18446744073709551615",
                            "--lang", "zh", "--level", "3"});
  ASSERT_FALSE(all.status) << all.err;
  EXPECT_EQ(all.options.dataDir, "/tmp/ageforge-test");
  EXPECT_EQ(all.options.frames, 60u);
  EXPECT_EQ(all.options.seed, 18446744073709551615ull);
  EXPECT_EQ(all.options.lang, "zh");
  EXPECT_EQ(all.options.level, 3);

  // Parsed apart from the case above because --frames and --seconds together are refused.
  const Parsed seconds = Parse({"--seconds", "2.5", "--lang", "en"});
  ASSERT_FALSE(seconds.status) << seconds.err;
  EXPECT_EQ(seconds.options.seconds, 2.5);
}

TEST(AppOptions, UnknownOptionsAndBadValuesExitWithStatusTwoAndSayWhy) {
  // Each entry is one whole command line that must fail by itself.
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
  EXPECT_NE(Parse({"--lang", "fr"}).err.find("fr"), std::string::npos);
}

// A refused number says what the option takes in plain words, with the bound of its type written
// out; the text given is shown as it was. Only decimal digits are numbers.
TEST(AppOptions, RefusedNumbersNameTheRangeTheOptionTakes) {
  // Each prefix stops just after the opening quote; a case adds its text and the closing quote, so
  // frames + "0'" ends in: got '0'.
  const std::string frames = "--frames must be a whole number from 1 to 18446744073709551615, got '";
  const std::string seed = "--seed must be a whole number from 0 to 18446744073709551615, got '";
  const std::string level = "--level must be a whole number from 1 to 2147483647, got '";
  const std::string seconds = "--seconds must be a decimal number of seconds above 0 and at most 1000000000, got '";
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
      {{"--frames", "0"}, frames + "0'"},
      {{"--frames", "-3"}, frames + "-3'"},
      {{"--frames", "18446744073709551616"}, frames + "18446744073709551616'"},
      {{"--frames", "99999999999999999999999"}, frames + "99999999999999999999999'"},
      {{"--frames", "0x10"}, frames + "0x10'"},
      {{"--frames", "+5"}, frames + "+5'"},
      {{"--frames", "1e3"}, frames + "1e3'"},
      {{"--seed", "18446744073709551616"}, seed + "18446744073709551616'"},
      {{"--seed", "0x"}, seed + "0x'"},
      {{"--seed", "0b101"}, seed + "0b101'"},
      {{"--level", "-2"}, level + "-2'"},
      {{"--level=-2"}, level + "-2'"},
      {{"--level", "0"}, level + "0'"},
      {{"--level", "2147483648"}, level + "2147483648'"},
      {{"--level", "0o7"}, level + "0o7'"},
      {{"--seconds", "0x10"}, seconds + "0x10'"},
      {{"--seconds", "0"}, seconds + "0'"},
      {{"--seconds", "-1"}, seconds + "-1'"},
      {{"--seconds", "inf"}, seconds + "inf'"},
      {{"--seconds", "1e10"}, seconds + "1e10'"},
      {{"--seconds", " 5"}, seconds + " 5'"},
  };
  for (const auto& [args, message] : cases) {
    const Parsed parsed = Parse(args);
    EXPECT_EQ(parsed.status, engine::AppOptions::kUsageError) << args[0] << " " << message;
    EXPECT_NE(parsed.err.find("ageforge-sim: " + message), std::string::npos) << parsed.err;
    // The largest double prints as about 1.797693e+308. Finding either piece would mean the
    // message showed the limit of the type instead of the option's own bound of 1000000000.
    EXPECT_EQ(parsed.err.find("e+308"), std::string::npos) << parsed.err;
    EXPECT_EQ(parsed.err.find("1797693"), std::string::npos) << parsed.err;
  }
}

TEST(AppOptions, NumbersAtTheEdgesOfTheirRangesAreTaken) {
  const Parsed edges = Parse({"--frames", "18446744073709551615", "--seed", "0", "--level", "2147483647"});
  ASSERT_FALSE(edges.status) << edges.err;
  EXPECT_EQ(edges.options.frames, 18446744073709551615ull);
  EXPECT_EQ(edges.options.seed, 0u);
  EXPECT_EQ(edges.options.level, 2147483647);
  const Parsed leadingZero = Parse({"--frames", "007"});
  ASSERT_FALSE(leadingZero.status) << leadingZero.err;
  EXPECT_EQ(leadingZero.options.frames, 7u) << "decimal, never octal";
  // Unlike the whole-number options, --seconds takes an exponent: "1e3" is 1000 here but refused
  // for --frames. Every value listed is exact in binary, so comparing with EXPECT_EQ is sound.
  for (const auto& [text, value] : std::vector<std::pair<const char*, double>>{
           {"1000000000", 1e9}, {"0.5", 0.5}, {"16", 16.0}, {"1e3", 1000.0}, {".25", 0.25}}) {
    const Parsed seconds = Parse({"--seconds", text});
    ASSERT_FALSE(seconds.status) << text << " " << seconds.err;
    EXPECT_EQ(seconds.options.seconds, value) << text;
  }
}

TEST(AppOptions, HelpListsTheSharedOptionsAndExitsWithZero) {
  const Parsed help = Parse({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--data-dir", "--frames", "--seconds", "--seed", "--lang", "--level"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_TRUE(help.err.empty());
}

}  // namespace

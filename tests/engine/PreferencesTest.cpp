#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Preferences.h"
#include "support/TempFolder.h"

namespace {

using engine::FilePreferences;
using engine::Files;
using engine::MemoryPreferences;

TEST(Preferences, TypedValuesGetSetHasAndDelete) {
  MemoryPreferences prefs;
  prefs.SetInt("SessionCount", 3);
  prefs.SetFloat("Volume", 0.25f);
  prefs.SetString("Language", "zh");
  EXPECT_EQ(prefs.GetInt("SessionCount"), 3);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Volume"), 0.25f);
  EXPECT_EQ(prefs.GetString("Language"), "zh");
  // A key read as another type gives the fallback; a missing key too.
  EXPECT_EQ(prefs.GetInt("Volume", -1), -1);
  EXPECT_EQ(prefs.GetString("SessionCount", "none"), "none");
  EXPECT_EQ(prefs.GetInt("Missing", 7), 7);
  EXPECT_TRUE(prefs.HasKey("Language"));
  EXPECT_FALSE(prefs.HasKey("Missing"));
  // Writing another type replaces the value and its type.
  prefs.SetString("SessionCount", "many");
  EXPECT_EQ(prefs.GetInt("SessionCount", -1), -1);
  EXPECT_EQ(prefs.GetString("SessionCount"), "many");

  prefs.DeleteKey("Language");
  EXPECT_FALSE(prefs.HasKey("Language"));
  EXPECT_EQ(prefs.GetString("Language", "en"), "en");
  prefs.SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());  // refused, old value kept
  EXPECT_FLOAT_EQ(prefs.GetFloat("Volume"), 0.25f);
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("Volume"));
}

TEST(Preferences, ChangesAreSeenAtOnceAndWrittenTogetherInOneWrite) {
  TempFolder dir;
  const engine::ManualClock clock;
  const auto file = dir / "preferences.json";
  {
    FilePreferences prefs(file, clock);
    prefs.SetInt("Min", std::numeric_limits<int>::min());
    prefs.SetInt("Max", std::numeric_limits<int>::max());
    prefs.SetFloat("Tenth", 0.1f);
    prefs.SetString("Name", "\"quoted\" 名字\n");
    for (int i = 0; i < 50; ++i) prefs.SetInt("Counter", i);
    // A reader of this object sees every change at once; the disk waits for the commit.
    EXPECT_EQ(prefs.GetInt("Counter"), 49);
    EXPECT_EQ(prefs.GetString("Name"), "\"quoted\" 名字\n");
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_EQ(prefs.Writes(), 0u);
    prefs.Commit();
    prefs.Commit();  // nothing changed since: no second write
    EXPECT_EQ(prefs.Writes(), 1u);
    FilePreferences reader(file, clock);
    EXPECT_EQ(reader.GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(reader.GetInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(reader.GetFloat("Tenth"), 0.1f);  // exactly the same float
    EXPECT_EQ(reader.GetString("Name"), "\"quoted\" 名字\n");
    EXPECT_EQ(reader.GetInt("Counter"), 49);
    prefs.SetInt("Counter", 49);  // an unchanged value costs no write
    prefs.Commit();
    EXPECT_EQ(prefs.Writes(), 1u);
    prefs.DeleteKey("Max");  // not committed: the store writes it as it goes
  }
  FilePreferences again(file, clock);
  EXPECT_FALSE(again.HasKey("Max"));
  EXPECT_TRUE(again.HasKey("Min"));
  // The temporary files of the atomic writes never stay behind.
  EXPECT_EQ(Files::List(dir.Path()), (std::vector<std::string>{"preferences.json"}));
}

TEST(Preferences, ADamagedFileIsKeptAsideAndDefaultsAreUsed) {
  const char* damaged[] = {
      "",                                // cut short before anything was written
      "{\"ints\": {\"a\": 1",            // cut short in the middle
      "[1, 2]",                          // not an object
      "{\"ints\": {\"a\": 1.5}}",        // a fraction among the whole numbers
      "{\"ints\": {\"a\": 99999999999}}",  // does not fit
      "{\"floats\": {\"b\": \"x\"}}",
      "{\"strings\": []}",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TempFolder dir;
    const engine::ManualClock clock;
    const auto file = dir / "preferences.json";
    ASSERT_TRUE(Files::ReplaceAtomically(file, text));
    FilePreferences prefs(file, clock);
    EXPECT_TRUE(prefs.Values().empty());
    EXPECT_EQ(prefs.GetInt("a", 5), 5);
    const std::vector<std::string> names = Files::List(dir.Path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "preferences.json.corrupt-" + Files::UtcStamp(clock.NowTicks()));
    EXPECT_EQ(Files::ReadWhole(dir / names[0]), std::string(text));  // kept as it was
    // The game carries on and writes a sound file beside it.
    prefs.SetInt("a", 1);
    prefs.Commit();
    EXPECT_EQ(FilePreferences(file, clock).GetInt("a"), 1);
  }
}

TEST(Preferences, AFailedWriteIsReportedAndRetriedByFlush) {
  TempFolder dir;
  const engine::ManualClock clock;
  const auto folder = dir / "data";
  ASSERT_TRUE(Files::EnsureDirectory(folder));
  FilePreferences prefs(folder / "preferences.json", clock);
  ASSERT_TRUE(Files::Remove(folder));
  prefs.SetInt("Level", 4);
  prefs.Commit();  // the folder is gone: logged once, kept in memory
  EXPECT_EQ(prefs.GetInt("Level"), 4);
  prefs.Commit();  // the frames after do not log the same failure again
  EXPECT_EQ(prefs.Writes(), 1u);
  const engine::FileResult failed = prefs.Flush();  // asked for: tried again
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.message.find("preferences.json"), std::string::npos);
  ASSERT_TRUE(Files::EnsureDirectory(folder));
  EXPECT_TRUE(prefs.Flush());
  EXPECT_EQ(prefs.Writes(), 3u);
  EXPECT_EQ(FilePreferences(folder / "preferences.json", clock).GetInt("Level"), 4);
}

}  // namespace

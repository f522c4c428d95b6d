/*
 * Checks file replacement, folder moves and the setting aside of damaged files on a real temporary
 * folder, then how the data folder is chosen and kept closed. The file tests each work in a
 * TempFolder of their own and read the disk back after every step that matters. The data folder
 * tests only compare paths, but the default depends on process-wide environment variables, which
 * Environment changes and restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "engine/DataFolder.h"
#include "engine/Files.h"
#include "support/TempFolder.h"

namespace {

using engine::DataFolder;
using engine::Files;
namespace fs = std::filesystem;

TEST(Files, ReplaceAtomicallySwapsTheWholeFileOrLeavesItAlone) {
  TempFolder dir;
  const fs::path file = dir / "Player.json";
  ASSERT_TRUE(Files::ReplaceAtomically(file, "first"));
  ASSERT_TRUE(Files::ReplaceAtomically(file, "second, longer"));
  EXPECT_EQ(Files::ReadWhole(file), std::string("second, longer"));
  // Shrinking to nothing shows that the old content is replaced, not overwritten in place: a
  // leftover tail of "second, longer" would be read back here.
  ASSERT_TRUE(Files::ReplaceAtomically(file, ""));
  // An empty file reads as an empty string, which differs from the missing value an absent file
  // gives further down.
  EXPECT_EQ(Files::ReadWhole(file), std::string());
  // Only the target may be listed, so whatever the swap used on the way has to be gone.
  EXPECT_EQ(Files::List(dir.Path()), (std::vector<std::string>{"Player.json"}));

  // Failures name the path and leave nothing behind.
  const engine::FileResult missing = Files::ReplaceAtomically(dir / "nowhere" / "x.json", "data");
  // A missing parent folder is not created here; the write fails, so a caller needs
  // EnsureDirectory first.
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.message.find("nowhere"), std::string::npos);
  ASSERT_TRUE(Files::EnsureDirectory(dir / "folder"));
  EXPECT_FALSE(Files::ReplaceAtomically(dir / "folder", "data"));
  EXPECT_TRUE(Files::IsDirectory(dir / "folder"));
  // This comparison depends on order: by byte value the capital P comes before the small f.
  EXPECT_EQ(Files::List(dir.Path()), (std::vector<std::string>{"Player.json", "folder"}));
  std::string error;
  EXPECT_FALSE(Files::ReadWhole(dir / "absent.json", &error));
  EXPECT_NE(error.find("absent.json"), std::string::npos);
}

TEST(Files, MoveDirectoryCarriesEverythingAndNeverOverwrites) {
  TempFolder dir;
  const fs::path from = dir / "old";
  // Neither folder exists yet, so this one call has to create both "old" and "Save" in it.
  ASSERT_TRUE(Files::EnsureDirectory(from / "Save"));
  ASSERT_TRUE(Files::ReplaceAtomically(from / "Save" / "World1.json", "w1"));
  ASSERT_TRUE(Files::ReplaceAtomically(from / "preferences.json", "{}"));

  // A destination with something in it is refused, and both sides stay as they were.
  ASSERT_TRUE(Files::EnsureDirectory(dir / "taken"));
  ASSERT_TRUE(Files::ReplaceAtomically(dir / "taken" / "keep", "k"));
  EXPECT_FALSE(Files::MoveDirectory(from, dir / "taken"));
  EXPECT_EQ(Files::ReadWhole(dir / "taken" / "keep"), std::string("k"));
  EXPECT_TRUE(Files::Exists(from / "Save" / "World1.json"));

  // An empty folder in the way carries nothing and is replaced; parents are created.
  ASSERT_TRUE(Files::EnsureDirectory(dir / "deep" / "new"));
  ASSERT_TRUE(Files::MoveDirectory(from, dir / "deep" / "new"));
  EXPECT_FALSE(Files::Exists(from));
  EXPECT_EQ(Files::ReadWhole(dir / "deep" / "new" / "Save" / "World1.json"), std::string("w1"));
  EXPECT_EQ(Files::ReadWhole(dir / "deep" / "new" / "preferences.json"), std::string("{}"));
  // A missing source is a failure, not a move of nothing.
  EXPECT_FALSE(Files::MoveDirectory(dir / "missing", dir / "elsewhere"));
}

TEST(Files, MoveAsideKeepsEveryDamagedCopy) {
  TempFolder dir;
  // The clock is set to 1,700,000,000 seconds after the Unix epoch and doesn't advance by itself,
  // so both moves below get the same stamp.
  const engine::ManualClock clock(engine::Clock::kUnixEpochTicks + 1'700'000'000LL * engine::Clock::kTicksPerSecond);
  EXPECT_EQ(Files::UtcStamp(clock.NowTicks()), "20231114T221320Z");
  const fs::path file = dir / "Player.json";
  ASSERT_TRUE(Files::ReplaceAtomically(file, "bad 1"));
  const auto first = Files::MoveAside(file, clock);
  // The first move took the file away, so a second damaged one is written under the same name.
  ASSERT_TRUE(Files::ReplaceAtomically(file, "bad 2"));
  const auto second = Files::MoveAside(file, clock);  // same second: a counter keeps both
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->filename(), "Player.json.corrupt-20231114T221320Z");
  // The first copy has the plain stamp and the counter starts at 2 for the next.
  EXPECT_EQ(second->filename(), "Player.json.corrupt-20231114T221320Z-2");
  EXPECT_EQ(Files::ReadWhole(*first), std::string("bad 1"));
  EXPECT_EQ(Files::ReadWhole(*second), std::string("bad 2"));
  EXPECT_FALSE(Files::Exists(file));
}

// Sets environment variables for one test and puts the old values back.
class Environment {
 public:
  // A variable that didn't exist before is removed, not set to an empty string, because getenv
  // tells the two apart.
  ~Environment() {
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    // Only the first Set of a name records the old value. A second one would otherwise save the
    // test's own value, and the destructor would put that back.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      // Copied into a string at once, since the pointer from getenv may no longer be valid after
      // setenv.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // A null value means the variable should be absent while the test runs.
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataFolder, DefaultFollowsXdgThenHomeAndTheOptionOverridesIt) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An absolute XDG path wins and gets "ageforge" appended. An empty or unset one falls back to
  // .local/share under the home folder, and with neither variable the result is a folder relative
  // to the working directory.
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/ageforge"},
      {"relative/xdg", "/home/p", "/home/p/.local/share/ageforge"},  // a relative XDG path is ignored
      {"", "/home/p", "/home/p/.local/share/ageforge"},
      {nullptr, "/home/p", "/home/p/.local/share/ageforge"},
      {nullptr, nullptr, "ageforge-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)"));
    // Declared inside the loop, so the variables are restored before the next case starts.
    Environment env;
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(DataFolder::DefaultRoot(), fs::path(c.expected));
    // An empty option counts as not given and leads to the same default.
    EXPECT_EQ(DataFolder::FromOption({}).Root(), fs::path(c.expected));
    // A given path is used as it stands, with no "ageforge" added.
    EXPECT_EQ(DataFolder::FromOption("/tmp/elsewhere").Root(), fs::path("/tmp/elsewhere"));
  }
}

TEST(DataFolder, ResolveNeverLeavesTheFolder) {
  const DataFolder folder("/data/ageforge");
  EXPECT_EQ(folder.Resolve("Save/Player.json"), fs::path("/data/ageforge/Save/Player.json"));
  EXPECT_EQ(folder.File("preferences.json"), fs::path("/data/ageforge/preferences.json"));
  // "Save/../../up" goes into Save, back out, and then one level above the folder. "./here" and
  // "a//b" would stay inside but are refused too. The last string is built with its length of 5,
  // because without it the text would end at the zero byte and become the harmless name "nul".
  for (const std::string& bad : {std::string(""), std::string("/etc/passwd"), std::string("../up"),
                                std::string("Save/../../up"), std::string("./here"), std::string("a//b"),
                                std::string("trailing/"), std::string("back\\slash"), std::string("nul\0x", 5)}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(folder.Resolve(bad).has_value());
  }
  // File takes a single name, so even a path that Resolve accepts is refused here.
  EXPECT_FALSE(folder.File("Save/Player.json").has_value());
  EXPECT_FALSE(folder.File("..").has_value());
}

}  // namespace

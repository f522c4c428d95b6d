// What the window shows while the game starts: the desktop program run as a player starts it,
// on a first launch and on a data folder of an earlier game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/Bitmap.h"
#include "game/ui/LoadingScreen.h"
#include "support/DesktopShot.h"

namespace {

namespace fs = std::filesystem;

bool NearBackdrop(const glm::u8vec4& c) {
  const glm::vec4 want = LoadingScreen::kBackdropColour * 255.0f;
  return std::abs(c.r - want.r) <= 2.0f && std::abs(c.g - want.g) <= 2.0f && std::abs(c.b - want.b) <= 2.0f;
}

// Share of a grid of points over the upper two thirds (where the interface's counters and the sky
// of a first launch are) that show the loading screen's backdrop.
float BackdropShare(const engine::Bitmap& image) {
  int hits = 0, all = 0;
  for (int y = 4; y < image.Height() * 2 / 3; y += 24)
    for (int x = 4; x < image.Width(); x += 24, ++all) hits += NearBackdrop(image.At(x, y)) ? 1 : 0;
  return static_cast<float>(hits) / static_cast<float>(all);
}

struct StartupRender : ::testing::Test {
  /// Runs the program for `frames` frames in `dir`; `start` is what it showed before the game was
  /// made, `last` its last frame.
  static void Run(const fs::path& dir, const std::string& arguments, engine::Bitmap& start, engine::Bitmap& last) {
    std::string why;
    const fs::path startShot = dir / "start.png";
    fs::remove(startShot);
    ASSERT_TRUE(ShootDesktop(dir, arguments + " --startup-shot '" + startShot.string() + "'", last, why))
        << why;
    ASSERT_TRUE(engine::ReadPng(startShot.string(), start, why)) << why;
  }
};

// The first frames are the loading screen, whether the data folder is new or holds a game: its
// backdrop, and its bar where the game's own screen has it.
TEST_F(StartupRender, TheWindowShowsTheLoadingScreenBeforeTheGame) {
  const fs::path dir = FreshShotFolder("startup/existing");
  engine::Bitmap start, last;
  Run(dir, "--level 1 --frames 30", start, last);  // a game played in the first age
  Run(dir, "--frames 1", start, last);
  ASSERT_EQ(start.Width(), 540);
  ASSERT_EQ(start.Height(), 960);
  EXPECT_EQ(BackdropShare(start), 1.0f);
  // The bar sits a fifth of the height from the bottom, darker than the backdrop at its middle
  // and not reaching the sides.
  const int barRow = start.Height() * 4 / 5;
  EXPECT_FALSE(NearBackdrop(start.At(start.Width() / 2, barRow)));
  EXPECT_LT(start.At(start.Width() / 2, barRow).r, start.At(4, barRow).r);
  EXPECT_TRUE(NearBackdrop(start.At(20, barRow)));
  EXPECT_TRUE(NearBackdrop(start.At(start.Width() / 2, barRow + 40)));
  // With a game to go back to, the world replaces it at the game's first frame.
  EXPECT_LT(BackdropShare(last), 0.5f);
}

// A first launch asks for the game's loading screen, which takes a frame or more to arrive: the
// frames before it show the screen's look, never the interface over an empty sky, and the
// screen then arrives in the same place (only its saying is new).
TEST_F(StartupRender, AFirstLaunchShowsTheLoadingScreenUntilTheGamesOwnArrives) {
  const fs::path dir = FreshShotFolder("startup/fresh");
  engine::Bitmap start, first;
  Run(dir, "--frames 1", start, first);
  EXPECT_EQ(BackdropShare(first), 1.0f) << "the first frame of a first launch shows the interface over the sky";

  engine::Bitmap again, own;
  fs::remove_all(dir / "data");
  Run(dir, "--frames 2", again, own);
  ASSERT_EQ(own.Width(), start.Width());
  ASSERT_EQ(own.Height(), start.Height());
  // The game's own screen has its saying above the bar; everything else matches the look shown
  // before it.
  const int sayingTop = start.Height() / 2, barTop = start.Height() * 4 / 5 - 12;
  int differing = 0;
  for (int y = 0; y < start.Height(); ++y) {
    if (y >= sayingTop && y < barTop) continue;
    for (int x = 0; x < start.Width(); ++x) {
      const glm::ivec4 a(start.At(x, y)), b(own.At(x, y));
      if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(BackdropShare(own), 0.99f);
}

}  // namespace

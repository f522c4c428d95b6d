#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/DesktopShot.h"

namespace {

namespace fs = std::filesystem;

// The game itself in the window: a first launch into a fresh data folder draws the opening level
// and saves the player when the window closes.
TEST(DesktopGame, FirstLaunchDrawsTheGameAndSavesOnClose) {
  const fs::path dir = FreshShotFolder("game");
  engine::Bitmap image;
  std::string error;
  ASSERT_TRUE(ShootDesktop(dir, "--frames 30", image, error)) << error;
  EXPECT_EQ(image.Width(), 540);
  EXPECT_EQ(image.Height(), 960);
  // Sampled on a grid: more than one cleared colour.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.Height(); y += 8)
    for (int x = 0; x < image.Width(); x += 8) {
      const auto c = image.At(x, y);
      colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
    }
  EXPECT_GE(colours.size(), 3u) << "the picture is blank";

  EXPECT_TRUE(fs::exists(dir / "data" / "Save" / "Player.json")) << "closing the window saves the player";
}

}  // namespace

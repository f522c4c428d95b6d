#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/DesktopShot.h"

namespace {

namespace fs = std::filesystem;

// A first launch in the window: after its loading screen the opening scene shows the kidnappers
// running off ahead of the hero, the princess in her pink dress among them.
TEST(KidnapSceneRender, AFirstLaunchShowsThePrincessCarriedOffAheadOfTheHero) {
  const fs::path dir = FreshShotFolder("kidnap");
  engine::Bitmap image;
  std::string error;
  // Six seconds of loading, then the scene's first second and a half.
  ASSERT_TRUE(ShootDesktop(dir, "--frames 420", image, error)) << error;
  int pink = 0;
  int upperPink = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const auto c = image.At(x, y);
      if (c.r > 190 && c.g > 90 && c.g < 175 && c.b > 120 && c.r > c.g + 40) {
        ++pink;
        if (y < image.Height() / 2) ++upperPink;
      }
    }
  EXPECT_GT(pink, 150) << "the princess is on screen; see " << (dir / "shot.png").string();
  EXPECT_GT(upperPink, pink / 2) << "ahead of the hero (above the middle of the screen)";
}

}  // namespace

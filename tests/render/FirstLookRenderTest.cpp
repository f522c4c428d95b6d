// What a new player sees in the window, on the shipped first age: the game booted with the
// desktop program's window systems and played through the window's own stick.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Bitmap.h"
#include "support/TempFolder.h"
#include "support/WindowGame.h"

namespace {

float Luminance(const engine::Bitmap& image, const glm::vec2& at) {
  const auto c = image.At(static_cast<int>(at.x), static_cast<int>(at.y));
  return 0.3f * static_cast<float>(c.r) + 0.59f * static_cast<float>(c.g) + 0.11f * static_cast<float>(c.b);
}

class FirstLookRender : public ::testing::Test {
 protected:
  TempFolder folder;
  WindowGame game;

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(game.Boot(folder.Path(), 1, why)) << why;
    ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return game.Hero() && game.Hero()->IsAlive; }));
    game.Frames(0.5f);
  }
  /// Window pixels (from the bottom-left) to image pixels (from the top-left).
  glm::vec2 Image(const glm::vec2& window) const { return {window.x, static_cast<float>(game.Height()) - 1.0f - window.y}; }
};

// A finger dragged on the game screen draws the stick: a ring where it went down and a knob
// under the finger; lifting it takes both away.
TEST_F(FirstLookRender, ADraggedStickIsDrawnUnderTheFinger) {
  const glm::vec2 origin(270.0f, 200.0f);
  const float reach = game.Input().Joystick().Radius();
  const glm::vec2 finger = origin + glm::vec2(reach, 0.0f);
  engine::Bitmap before, held, after;
  game.Frame();
  ASSERT_TRUE(game.Shot(before));
  game.Press(origin);
  game.Frame();
  game.Drag(finger);
  game.Frame();
  ASSERT_TRUE(game.Shot(held));
  ASSERT_TRUE(game.Input().Joystick().Pressed());
  game.Lift(finger);
  game.Frame();
  game.Frame();
  ASSERT_TRUE(game.Shot(after));

  // The ground under the stick is lit green; the knob is near white, the ring lighter than the ground.
  EXPECT_GT(Luminance(held, Image(finger)), Luminance(before, Image(finger)) + 25.0f) << "no knob under the finger";
  const glm::vec2 rim = origin + glm::vec2(0.0f, reach - 3.0f);
  EXPECT_GT(Luminance(held, Image(rim)), Luminance(before, Image(rim)) + 15.0f) << "no ring around where it went down";
  EXPECT_NEAR(Luminance(after, Image(finger)), Luminance(before, Image(finger)), 12.0f) << "the stick stays after the lift";
}

}  // namespace

// What a new player sees in the window, on the shipped first age: the game booted with the
// desktop program's window systems and played through the window's own stick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Ray.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/world/UnitModel.h"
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


// Pixels whose brightness differs by more than `threshold` between two pictures of one size,
// within `box` (image pixels: left, top, right, bottom), or the whole picture.
int Differing(const engine::Bitmap& a, const engine::Bitmap& b, float threshold, glm::ivec4 box = glm::ivec4(-1)) {
  if (box.x < 0) box = {0, 0, a.Width(), a.Height()};
  int count = 0;
  for (int y = std::max(box.y, 0); y < std::min(box.w, a.Height()); ++y)
    for (int x = std::max(box.x, 0); x < std::min(box.z, a.Width()); ++x)
      if (std::abs(Luminance(a, {x, y}) - Luminance(b, {x, y})) > threshold) ++count;
  return count;
}

// The counters of the game screen are drawn above whatever floats in the world behind them: a
// unit's bar moved half behind the gem counter shows beside it and leaves the counter as it was.
TEST_F(FirstLookRender, TheHudCountersDrawAboveTheWorldsBars) {
  UIManager* ui = UIManager::THIS;
  ASSERT_NE(ui, nullptr);
  engine::GameObject* counter = ui->metaCounter.root.Get();
  const engine::Canvas* canvas = ui->gameCanvas.Get();
  ASSERT_TRUE(counter && canvas);
  const engine::UiRect rect = counter->GetComponent<engine::RectTransform>()->CanvasRect();
  const float scale = canvas->ScaleFactor();
  const glm::vec2 low = rect.min * scale, high = (rect.min + rect.size) * scale;  // window pixels
  // The counter's pill, short of its rounded ends.
  const int round = static_cast<int>(0.5f * (high.y - low.y));
  const glm::ivec4 inside(static_cast<int>(low.x) + round, game.Height() - static_cast<int>(high.y) + 3,
                          static_cast<int>(high.x) - round, game.Height() - static_cast<int>(low.y) - 3);
  auto* bar = dynamic_cast<engine::Component*>(game.Hero()->ProgressBar());
  ASSERT_NE(bar, nullptr);

  engine::Bitmap clear, covered;
  game.Draw();
  ASSERT_TRUE(game.Shot(clear));
  // On the camera's ray through the counter's right edge, well in front of the ground.
  const engine::Ray ray = game.Camera().ScreenPointToRay({high.x, 0.5f * (low.y + high.y)});
  bar->GetTransform().SetPosition(ray.origin + ray.direction * 30.0f);
  game.Draw();
  ASSERT_TRUE(game.Shot(covered));

  const glm::ivec4 beside(inside.z + round + 4, inside.y, inside.z + round + 40, inside.w);
  ASSERT_GT(Differing(clear, covered, 20.0f, beside), 40) << "the bar is not drawn beside the counter";
  EXPECT_LT(Differing(clear, covered, 20.0f, inside), 10) << "the bar shows over the counter";
}

// A node standing between the camera and the hero does not hide it: the hero's shape is seen as
// much as when nothing stands in front of it (whole where it is in sight, a silhouette where the
// node covers it).
TEST_F(FirstLookRender, TheHeroIsSeenThroughANodeInFrontOfIt) {
  Player* hero = game.Hero();
  Unit* node = World::THIS->GetClosestDominatedResource(*hero, hero->PositionXZ());
  ASSERT_NE(node, nullptr);
  // Behind the node as the camera looks (the camera looks toward +z).
  const glm::vec3 behind = node->Position() + glm::vec3(0.0f, 0.0f, 0.9f);
  game.WalkUntil(behind, [&] { return glm::length(glm::vec2(hero->Position().x - behind.x, hero->Position().z - behind.z)) < 0.35f; },
                 15.0f);
  game.Frames(1.5f);  // the camera settles
  engine::GameObject* heroModel = hero->UnitModelObject.Get();
  engine::GameObject* nodeModel = node->UnitModelObject.Get();
  ASSERT_TRUE(heroModel && nodeModel);
  ASSERT_GT(hero->Position().z, node->Position().z + 0.4f) << "the hero stands behind the node";
  // Only the hero's body is measured: its bars and its shadow are left out.
  hero->SetProgressbarActive(false);
  hero->LevelDisplaySetActive(false);
  for (engine::MeshRenderer* renderer : UnitModel::Renderers(*heroModel)) renderer->SetCastsShadow(false);

  engine::Bitmap seen, gone, open, empty;
  game.Draw();
  ASSERT_TRUE(game.Shot(seen));
  heroModel->SetActive(false);
  game.Draw();
  ASSERT_TRUE(game.Shot(gone));
  nodeModel->SetActive(false);
  heroModel->SetActive(true);
  game.Draw();
  ASSERT_TRUE(game.Shot(open));
  heroModel->SetActive(false);
  game.Draw();
  ASSERT_TRUE(game.Shot(empty));
  heroModel->SetActive(true);
  nodeModel->SetActive(true);

  int footprint = 0, covered = 0;
  for (int y = 0; y < open.Height(); ++y)
    for (int x = 0; x < open.Width(); ++x) {
      const glm::vec2 p(x, y);
      if (std::abs(Luminance(open, p) - Luminance(empty, p)) <= 12.0f) continue;
      ++footprint;
      if (std::abs(Luminance(gone, p) - Luminance(empty, p)) > 12.0f) ++covered;  // the node is drawn there
    }
  const int visible = Differing(seen, gone, 12.0f);
  ASSERT_GT(footprint, 80) << "the hero is hardly on screen";
  ASSERT_GT(covered, footprint / 4) << "the node stands in front of too little of the hero";
  EXPECT_GE(static_cast<float>(visible), 0.85f * static_cast<float>(footprint))
      << "of the hero's " << footprint << " pixels only " << visible << " are seen";
}

}  // namespace

// A room's unlocker in the window: once the first age's tools are unlocked it is drawn in the
// room as a see-through ghost of the farm to come, with its bar; the hero fills it and the farm
// that takes its place is drawn solid where the ghost stood.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/desktop/PngWriter.h"
#include "game/units/Farm.h"
#include "game/units/Unlocker.h"
#include "game/world/Room.h"
#include "support/DesktopShot.h"
#include "support/TempFolder.h"
#include "support/WindowGame.h"

namespace {

namespace fs = std::filesystem;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The mean colour of the pixels within `radius` of `centre`.
glm::vec3 MeanAround(const engine::Bitmap& image, glm::vec2 centre, float radius) {
  glm::vec3 sum(0.0f);
  int count = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      if (glm::length(glm::vec2(x, y) - centre) > radius) continue;
      sum += glm::vec3(image.At(x, y));
      ++count;
    }
  return count > 0 ? sum / static_cast<float>(count) : sum;
}

TEST(UnlockerRender, TheGhostOfTheFarmToComeIsReplacedByTheFarmOnceFilled) {
  TempFolder folder;
  WindowGame game;
  std::string why;
  Room* base = game.BootIntoTheFirstAgesRoom(folder.Path(), why);
  ASSERT_NE(base, nullptr) << why;
  Unlocker* unlocker = nullptr;
  for (const auto& handle : base->buildings)
    if (auto* u = dynamic_cast<Unlocker*>(handle.Get())) unlocker = u;
  ASSERT_NE(unlocker, nullptr);
  const glm::vec3 place = unlocker->Position();
  const engine::Handle<Unlocker> handle(*unlocker);

  // The hero walks up to it carrying a little less than it takes, and stands by it.
  game.Hero()->OnTransactionRV(15);
  game.WalkUntil(place, [&] { return game.Hero()->CurrentInteractedUnit.Get() == handle.Get(); }, 20.0f);
  game.Frames(2.0f);
  ASSERT_TRUE(handle.Get() && handle->InPlay());
  ASSERT_NE(unlocker->Model(), nullptr) << "the ghost is on screen";
  EXPECT_TRUE(unlocker->Model()->IsForeShadowed());
  const fs::path dir = FreshShotFolder("unlocker");
  engine::Bitmap ghost;
  ASSERT_TRUE(game.Shot(ghost));
  std::string error;
  EXPECT_TRUE(engine::WritePng((dir / "filling.png").string(), ghost, error)) << error;

  // The rest of the 20, and the farm stands there.
  game.Hero()->OnTransactionRV(10);
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return !handle.Get() || !handle->InPlay(); })) << unlocker->TotalCurrent();
  Farm* farm = nullptr;
  for (const auto& h : base->buildings)
    if (auto* f = dynamic_cast<Farm*>(h.Get()); f && FlatDistance(f->Position(), place) < 0.01f) farm = f;
  ASSERT_NE(farm, nullptr);
  // Away from it, so the hero does not stand over the spot.
  game.WalkUntil(place + glm::vec3(0.0f, 0.0f, 6.0f), [] { return false; }, 2.0f);
  game.Frames(3.0f);
  ASSERT_NE(farm->Model(), nullptr);
  EXPECT_FALSE(farm->Model()->IsForeShadowed()) << "the farm is drawn in its own colours";
  engine::Bitmap built;
  ASSERT_TRUE(game.Shot(built));
  EXPECT_TRUE(engine::WritePng((dir / "replaced.png").string(), built, error)) << error;
  const glm::vec2 at = game.ImagePoint(place);
  EXPECT_GT(glm::length(MeanAround(built, at, 25.0f) - MeanAround(ghost, at, 25.0f)), 8.0f)
      << "the spot looks different once the farm replaced the ghost; see " << dir.string();
}

}  // namespace

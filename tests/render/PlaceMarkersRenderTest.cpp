// The markers of the house's room and of the outposts in the window: standing at one outpost, the
// player sees the house's marker (a house on a light disc) and the other outpost's (a key on a
// dark disc) held to the screen's edges, each with its arrow toward its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/desktop/PngWriter.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWaypointAlpha.h"
#include "game/world/LevelManager.h"
#include "game/world/Outpost.h"
#include "support/DesktopShot.h"
#include "support/TempFolder.h"
#include "support/WindowGame.h"

namespace {

namespace fs = std::filesystem;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

TEST(PlaceMarkersRender, TheHousesAndAnOutpostsMarkersAreDrawnOnTheEdgesTowardThem) {
  TempFolder folder;
  WindowGame game;
  std::string why;
  ASSERT_NE(game.BootIntoTheFirstAgesRoom(folder.Path(), why), nullptr) << why;
  // The player comes back to the base, whose light has grown over both outposts.
  LevelManager::LoadCurrentWorld(true, false);
  ASSERT_TRUE(game.FramesUntil(3.0f, [&] { return World::THIS->outposts.size() == 2u && game.Hero() && game.Hero()->IsAlive; }));
  Unit* near = World::THIS->outposts.back();
  Unit* far = World::THIS->outposts.front();
  game.WalkUntil(near->Position(), [&] { return FlatDistance(game.Hero()->Position(), near->Position()) < 2.5f; }, 15.0f);
  game.Frames(1.0f);

  UIManager& ui = *UIManager::THIS;
  UIWaypointAlpha& house = *ui.houseWaypoint;
  UIWaypointAlpha* key = ui.OutpostWaypoint(World::THIS->IndexOfOutpost(*far));
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(house.Pointing() && key->Pointing());
  engine::Bitmap marked;
  ASSERT_TRUE(game.Shot(marked));
  const fs::path dir = FreshShotFolder("place-markers");
  std::string error;
  EXPECT_TRUE(engine::WritePng((dir / "markers.png").string(), marked, error)) << error;

  // The same view without the markers: what they covered changes.
  const float scale = ui.waypointCanvas->GetCanvas()->ScaleFactor();
  const auto imageAt = [&](const UIWaypoint& marker) {
    return glm::vec2(marker.CanvasPosition().x * scale, static_cast<float>(game.Height()) - 1.0f - marker.CanvasPosition().y * scale);
  };
  const glm::vec2 houseAt = imageAt(house);
  const glm::vec2 keyAt = imageAt(*key);
  house.Owner().SetActive(false);
  key->Owner().SetActive(false);
  game.Draw();
  engine::Bitmap unmarked;
  ASSERT_TRUE(game.Shot(unmarked));
  EXPECT_TRUE(engine::WritePng((dir / "unmarked.png").string(), unmarked, error)) << error;
  EXPECT_GE(ChangedAround(marked, unmarked, houseAt, UIWaypoint::kSize * 0.4f * scale), 400)
      << "the house's marker is drawn at " << houseAt.x << ", " << houseAt.y << "; see " << dir.string();
  EXPECT_GE(ChangedAround(marked, unmarked, keyAt, UIWaypoint::kSize * 0.4f * scale), 400)
      << "the outpost's marker is drawn at " << keyAt.x << ", " << keyAt.y << "; see " << dir.string();
  const bool farToTheRight = far->Position().x > near->Position().x;
  EXPECT_EQ(keyAt.x > static_cast<float>(game.Width()) * 0.75f, farToTheRight) << "on the other outpost's side";
  EXPECT_EQ(keyAt.x < static_cast<float>(game.Width()) * 0.25f, !farToTheRight) << "on the other outpost's side";
}

}  // namespace

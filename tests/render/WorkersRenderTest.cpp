// The first age's automation in the window: once the age's tools are unlocked, the base room's
// farm and barrack stand in it; built, the barrack's worker is drawn walking to a node with its
// pickaxe and the farm's goods are drawn stacked beside its field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/desktop/PngWriter.h"
#include "game/units/Barrack.h"
#include "game/units/Farm.h"
#include "game/units/Minion.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWaypoint.h"
#include "game/ui/UIWaypointAlpha.h"
#include "game/world/Room.h"
#include "support/TempFolder.h"
#include "support/WindowGame.h"

namespace {

namespace fs = std::filesystem;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

TEST(WorkersRender, TheWorkerAndTheFarmsGoodsAreDrawn) {
  TempFolder folder;
  WindowGame game;
  std::string why;
  Room* base = game.BootIntoTheFirstAgesRoom(folder.Path(), why);
  ASSERT_NE(base, nullptr) << why;
  World::THIS->OnAutoCompleteFarmAndBarrack();
  // The farm an unlocker gave way to has grown in before it makes goods, as a tick a second later would.
  game.Frames(0.5f);
  Farm* farm = nullptr;
  for (const auto& handle : base->buildings)
    if (auto* f = dynamic_cast<Farm*>(handle.Get())) farm = f;
  ASSERT_NE(farm, nullptr);
  for (int tick = 0; tick < 60; ++tick) farm->OnTick();
  ASSERT_EQ(farm->Total(), 3);
  auto* worker = dynamic_cast<Minion*>(World::THIS->AnyWorker.Get());
  ASSERT_NE(worker, nullptr);
  // The room's buildings all done, the camera shows the room and comes back to the hero.
  // It walks out of its barrack toward a node.
  game.FramesUntil(30.0f, [&] {
    return worker->UnitModelObject.Get() != nullptr && FlatDistance(worker->Position(), worker->FindBelongingBarrack()->Position()) > 3.0f;
  });
  ASSERT_TRUE(worker->UnitModelObject.Get()) << "the worker is on screen with its model: visible " << worker->IsVisibleByCullSystem() << " loading " << worker->IsModelLoading() << " key " << PoolName(worker->LastPoolKey()) << " at " << worker->Position().x << "," << worker->Position().z;

  engine::Bitmap shown;
  ASSERT_TRUE(game.Shot(shown));
  const fs::path png = fs::path(AGEFORGE_BINARY_DIR) / "render" / "workers.png";
  fs::create_directories(png.parent_path());
  std::string error;
  EXPECT_TRUE(engine::WritePng(png.string(), shown, error)) << error;

  // The same view without the worker and the goods: what they covered changes.
  const glm::vec2 workerAt = game.ImagePoint(worker->Position() + glm::vec3(0.0f, 0.8f, 0.0f));
  const glm::vec2 stackAt = game.ImagePoint(farm->pickableParent->GetTransform().Position() + glm::vec3(0.0f, 0.3f, 0.0f));
  worker->UnitModelObject->SetActive(false);
  for (const auto& product : farm->Products())
    if (Unit* unit = product.Get()) unit->Owner().SetActive(false);
  game.Draw();
  engine::Bitmap hidden;
  ASSERT_TRUE(game.Shot(hidden));
  EXPECT_GE(ChangedAround(shown, hidden, workerAt, 30.0f), 60) << "the worker is drawn at " << workerAt.x << ", "
                                                               << workerAt.y << "; see " << png.string();
  EXPECT_GE(ChangedAround(shown, hidden, stackAt, 30.0f), 40) << "the farm's goods are drawn at " << stackAt.x << ", "
                                                              << stackAt.y << "; see " << png.string();

  // Full, the worker raises its marker on the game screen, drawn over it.
  worker->UnitModelObject->SetActive(true);
  game.Draw();
  engine::Bitmap unmarked;
  ASSERT_TRUE(game.Shot(unmarked));
  worker->SpawnFullWaypoint();
  game.Draw();
  engine::Bitmap marked;
  ASSERT_TRUE(game.Shot(marked));
  const fs::path full = fs::path(AGEFORGE_BINARY_DIR) / "render" / "workers-full.png";
  EXPECT_TRUE(engine::WritePng(full.string(), marked, error)) << error;
  UIWaypoint* marker = nullptr;
  for (engine::Transform* child : UIManager::THIS->waypointCanvas->GetTransform().Children())
    if (auto* m = child->Owner().GetComponent<UIWaypoint>(); m && !dynamic_cast<UIWaypointAlpha*>(m) && child->Owner().ActiveInHierarchy())
      marker = m;
  ASSERT_NE(marker, nullptr);
  const float scale = UIManager::THIS->waypointCanvas->GetCanvas()->ScaleFactor();
  const glm::vec2 markerAt(marker->CanvasPosition().x * scale,
                           static_cast<float>(game.Height()) - 1.0f - marker->CanvasPosition().y * scale);
  EXPECT_LT(glm::length(markerAt - workerAt), 150.0f) << "the marker stands over the worker";
  EXPECT_LT(markerAt.y, workerAt.y) << "above it, not on it";
  EXPECT_GE(ChangedAround(marked, unmarked, markerAt, UIWaypoint::kSize * 0.4f * scale), 400)
      << "the marker is drawn at " << markerAt.x << ", " << markerAt.y << "; see " << full.string();
}

}  // namespace

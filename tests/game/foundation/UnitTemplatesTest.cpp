#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/foundation/GameHost.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

namespace {

// A world asked for by name, built from this build's content with the host's unit templates: its
// rooms stand with their light, and what the light reaches is revealed by the zone's reach alone.
TEST(UnitTemplates, TheBaseRoomsLightRevealsWhatItReachesAndAWalkerRevealsNothing) {
  engine::ScopedLogCapture logs;
  TempFolder folder;
  GameHost::Options options = FreshHostOptions(folder.Path());
  options.level = 1;
  std::vector<std::string> errors;
  auto host = GameHost::Create(options, engine::Services::Null(), std::make_shared<engine::ManualClock>(), errors);
  ASSERT_TRUE(host) << (errors.empty() ? "" : errors.front());
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) host->GetScene().Frame(1.0f / 60.0f);
  };
  frames(10);
  ASSERT_FALSE(LevelManager::CinematicLevel) << "a level asked for by name is played at once";
  World& world = *World::THIS;
  ASSERT_EQ(world.rooms.size(), 1u) << "the house spawned its room";
  auto* room = dynamic_cast<Room*>(world.rooms.front());
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->radialMask && room->zone && room->discoverer && room->proxyCollider);
  const float radius = room->VisionRadius();
  EXPECT_GT(radius, 0.0f);
  EXPECT_FLOAT_EQ(room->radialMask->Radius(), radius);
  EXPECT_FLOAT_EQ(room->zone->Radius(), radius);

  // Every record the light reaches is a unit now; every one beyond it still waits as a point.
  const glm::vec2 centre = room->PositionXZ();
  int revealed = 0;
  for (const auto& record : world.SavedData()->unitDatas) {
    const float d = glm::length(glm::vec2(record->position.x, record->position.z) - centre);
    if (d < radius - 0.6f) {
      EXPECT_TRUE(record->discovered) << "at " << d << " inside " << radius;
    }
    if (!record->discovered) {
      EXPECT_TRUE(std::any_of(world.DiscoveryPoints.begin(), world.DiscoveryPoints.end(),
                              [&](DiscoveryPoint* p) { return p->GetUnitData() == record; }));
    }
    revealed += record->discovered ? 1 : 0;
  }
  EXPECT_GT(revealed, 0);

  // The hero standing on a point beyond the light does not reveal it.
  DiscoveryPoint* far = nullptr;
  for (DiscoveryPoint* p : world.DiscoveryPoints)
    if (glm::length(p->PositionXY() - centre) > radius + 3.0f) far = p;
  ASSERT_NE(far, nullptr);
  ASSERT_NE(world.player.Get(), nullptr);
  const std::shared_ptr<UnitData> record = far->GetUnitData();
  world.player->GetTransform().SetPosition(record->position);
  frames(5);
  EXPECT_FALSE(record->discovered);
}

}  // namespace

// The hero played headless on the shipped content of the first age, steered only through its
// joystick: from the base to a resource node, a full load harvested, guided back to the base room
// and deposited; and into the darkness, where it dies and comes back at the base.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/input/InputSystem.h"
#include "game/foundation/GameHost.h"
#include "game/ui/TerrainWaypoint.h"
#include "game/units/HeroJoystick.h"
#include "game/units/Player.h"
#include "game/units/UnitSensor.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "game/world/ZoneChecker.h"
#include "support/HeroHost.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/TestServices.h"

namespace {

// The booted game (folder, host, stick and frames) is the shared hero host's.
class HeroJourney : public ::testing::Test, protected HeroHost {
 protected:
  engine::ScopedLogCapture logs;
  Player* hero = nullptr;
  Room* base = nullptr;
  /// The window's input, as the desktop program adds it.
  engine::InputSystem* input = nullptr;
  HeroJoystick* windowStick = nullptr;

  void SetUp() override {
    GameHost::Options options = Options();
    options.level = 1;
    options.beforeBoot = [this](engine::Scene& scene) { input = &scene.AddSystem<engine::InputSystem>(); };
    std::string error;
    ASSERT_TRUE(Boot(options, error)) << error;
    ASSERT_TRUE(FramesUntil(10.0f, [&] {
      hero = Hero();
      return hero && hero->IsAlive && !World::THIS->rooms.empty();
    })) << "the first age loads with its hero and its base room\n"
        << logs.Text();
    base = dynamic_cast<Room*>(World::THIS->rooms.front());
    ASSERT_NE(base, nullptr);
    windowStick = hero->joystick.Get();
    ASSERT_NE(windowStick, nullptr);
    TakeStick();
    Frames(0.2f);  // the zone checker's first measure
  }

  bool InteractingWith(const Unit& unit) const { return hero->CurrentInteractedUnit.Get() == &unit; }
  /// Where the hero comes back after a death: beside the base room.
  glm::vec3 BaseSpot() const { return base->Position() + glm::vec3(0.0f, 0.0f, LevelManager::kDefaultPositionOffsetZ); }
};

TEST_F(HeroJourney, FromTheBaseToANodeAndBackWithAFullLoadDeposited) {
  EXPECT_LT(FlatDistance(hero->Position(), BaseSpot()), 0.5f) << "the hero starts beside the base";
  ASSERT_TRUE(hero->zoneChecker->Inside()) << "in the base's light";
  RoomData* record = base->roomData;
  ASSERT_NE(record, nullptr);

  const glm::vec3 start = hero->Position();
  Unit* node = World::THIS->GetClosestDominatedResource(*hero, hero->PositionXZ());
  ASSERT_NE(node, nullptr) << "the first age has a node the first tool can harvest";
  ASSERT_TRUE(WalkUntil(node->Position(), [&] { return InteractingWith(*node); }, 20.0f))
      << "the hero walks to the node and takes it on; it stands at " << hero->Position().x << ", "
      << hero->Position().z;
  EXPECT_GT(FlatDistance(hero->Position(), start), 2.0f);

  // Standing still, the hero swings at the node; fragments fly to it and the load climbs.
  std::vector<int> loads{hero->CurrentAmount()};
  ASSERT_TRUE(FramesUntil(120.0f, [&] {
    if (hero->CurrentAmount() != loads.back()) loads.push_back(hero->CurrentAmount());
    return hero->IsCapacityFull();
  })) << "the load reached " << hero->CurrentAmount() << " of " << hero->CumulativeCapacity();
  const int load = hero->CurrentAmount();
  EXPECT_GT(load, 0);
  EXPECT_GE(loads.size(), 3u) << "the load fills fragment by fragment, not at once";
  EXPECT_TRUE(hero->IsAlive) << "the node stands in the light";

  // Full, the hero is guided: the ground pointer soon points at the room that takes the load.
  const TerrainWaypoint* pointer = hero->terrainWaypoint.Get();
  ASSERT_NE(pointer, nullptr);
  hero->Assist();
  EXPECT_TRUE(FramesUntil(4.5f, [&] { return pointer->Shown() && pointer->Target() == &base->Owner(); }))
      << "the pointer points at the base room";

  // The hero walks back; the base room takes the load in chunks.
  const int before = record->current;
  ASSERT_TRUE(WalkUntil(base->Position(), [&] { return InteractingWith(*base); }, 20.0f))
      << "the hero walks back to the base room; it stands at " << hero->Position().x << ", " << hero->Position().z;
  std::vector<int> deposited{record->current};
  ASSERT_TRUE(FramesUntil(30.0f, [&] {
    if (record->current != deposited.back()) deposited.push_back(record->current);
    return hero->CurrentAmount() == 0 && record->current == before + load;
  })) << "deposited " << record->current - before << " of " << load << "; the hero still carries "
      << hero->CurrentAmount();
  EXPECT_GE(deposited.size(), 3u) << "the load leaves in chunks";
  EXPECT_TRUE(hero->IsAlive);
  EXPECT_FALSE(pointer->Shown()) << "depositing ends the guidance";
}

TEST_F(HeroJourney, OutsideTheLightTheHeroDiesAndComesBackAtTheBase) {
  ASSERT_TRUE(hero->zoneChecker->Inside());
  const int deaths = hero->PublicData()->deathNum;
  // Straight west, out of the base's light, until the darkness kills it.
  const glm::vec3 west = base->Position() + glm::vec3(-40.0f, 0.0f, 0.0f);
  ASSERT_TRUE(WalkUntil(west, [&] { return !hero->zoneChecker->Inside(); }, 20.0f)) << "the hero leaves the light";
  EXPECT_TRUE(FramesUntil(0.1f, [&] { return hero->TakingZoneDamage(); })) << "the darkness bites";
  ASSERT_TRUE(FramesUntil(3.0f, [&] { return !hero->IsAlive; })) << "and kills within 1.7 s";
  EXPECT_EQ(hero->PublicData()->deathNum, deaths + 1);

  ASSERT_TRUE(FramesUntil(3.0f, [&] { return hero->IsAlive; })) << "the hero comes back";
  EXPECT_LT(FlatDistance(hero->Position(), BaseSpot()), 0.5f) << "at the base";
  EXPECT_FLOAT_EQ(hero->CurrentHealth(), hero->MaxHealth());
  Frames(0.2f);
  EXPECT_TRUE(hero->zoneChecker->Inside()) << "in the light again";
  EXPECT_FALSE(hero->TakingZoneDamage());

  // The window's arrow keys walk it again.
  hero->joystick = *windowStick;
  const glm::vec3 from = hero->Position();
  input->SetKey(engine::InputSystem::Key::Right, true);
  Frames(0.5f);
  input->SetKey(engine::InputSystem::Key::Right, false);
  EXPECT_GT(hero->Position().x - from.x, 1.0f);
}

}  // namespace

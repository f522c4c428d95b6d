// The harvest of the first age played headless on the shipped content, through the hero's
// joystick: nodes broken, hidden and grown back on the device clock (also while the game is
// closed), and the small things on the ground the hero walks over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/units/Player.h"
#include "game/units/Resource.h"
#include "game/world/World.h"
#include "support/HeroHost.h"

namespace {

class HarvestPlay : public ::testing::Test, protected HeroHost {
 protected:
  engine::ScopedLogCapture logs;

  void SetUp() override { BootAge(); }

  void BootAge() {
    GameHost::Options options = Options();
    options.level = 1;
    std::string error;
    ASSERT_TRUE(BootIntoWorld(options, error)) << error << "\n" << logs.Text();
    TakeStick();
    Frames(0.2f);
  }
  /// Saves, closes the game, lets `seconds` of device time pass and starts it again.
  void CloseFor(double seconds) {
    host->Saves().SaveAll();
    host->Saves().FinishWrites();  // on disk before the game closes, as the programs wait for it
    host.reset();
    clock->Advance(seconds);
    BootAge();
  }
  Player& TheHero() { return *Hero(); }
  bool InteractingWith(const Unit& unit) { return TheHero().CurrentInteractedUnit.Get() == &unit; }
  /// Walks the hero onto `unit` until it takes it on.
  bool WalkOnto(Unit& unit) {
    const engine::Handle<Unit> handle(unit);
    return WalkUntil(unit.Position(), [&] { return handle.Get() && InteractingWith(*handle.Get()); }, 20.0f);
  }
  static Resource* NodeOf(const std::shared_ptr<UnitData>& record) {
    for (Unit* unit : World::THIS->resources)
      if (unit->SavedData() == record) return dynamic_cast<Resource*>(unit);
    return nullptr;
  }
  /// The record of a world unit standing at `position` (records are bound anew at every load).
  static std::shared_ptr<ResourceData> NodeRecordAt(const glm::vec3& position) {
    for (const auto& record : World::THIS->SavedData()->unitDatas)
      if (auto node = std::dynamic_pointer_cast<ResourceData>(record); node && FlatDistance(node->position, position) < 0.01f)
        return node;
    return nullptr;
  }
};

TEST_F(HarvestPlay, ABrokenNodeHidesAndHasGrownBackSmallerWhenTheGameOpensAfterItsTime) {
  auto* node = dynamic_cast<Resource*>(World::THIS->GetClosestDominatedResource(TheHero(), TheHero().PositionXZ()));
  ASSERT_NE(node, nullptr);
  ResourceData& record = *node->resourceData;
  const int full = record.Max();
  record.current = 1;  // a node nearly used up: the hero's next swing takes the rest
  const int collected = World::THIS->SavedData()->collectNum;

  ASSERT_TRUE(WalkOnto(*node)) << "the hero walks to the node";
  ASSERT_TRUE(FramesUntil(10.0f, [&] { return record.ConsumedAll(); })) << "and breaks it";
  EXPECT_EQ(record.death, 1);
  EXPECT_EQ(World::THIS->SavedData()->collectNum, collected + 1) << "the hero's break is counted";
  EXPECT_FALSE(node->unitCollider.Get()->Enabled()) << "a broken node hides";
  EXPECT_TRUE(FramesUntil(1.0f, [&] { return !node->UnitModelObject; }));
  EXPECT_NE(node->ProgressBar(), nullptr) << "its regrowth bar shows instead";
  Frames(1.0f);

  // The game is closed before the node's time and opened after it.
  const glm::vec3 where = record.position;
  const double wait = record.RebornSeconds();
  CloseFor(wait + 5.0);
  const std::shared_ptr<ResourceData> again = NodeRecordAt(where);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->death, 1);
  EXPECT_EQ(again->current, full - 2) << "grown back with two less";
  Resource* back = NodeOf(again);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->unitCollider.Get()->Enabled());
  EXPECT_TRUE(FramesUntil(2.0f, [&] { return static_cast<bool>(back->UnitModelObject); })) << "it stands again";
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

}  // namespace

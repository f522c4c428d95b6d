// The game screen's markers of the places the hero returns to: the house's room once the first
// load is harvested, and every outpost still waiting for resources. Each stands over its place
// while it is in view (faded while the hero is at it), holds to the screen's edge with its arrow
// toward it once it is out of view, and goes when the place no longer asks for the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/foundation/CameraManager.h"
#include "game/guidance/OnboardingManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWaypointAlpha.h"
#include "game/world/Building.h"
#include "game/units/House.h"
#include "game/units/PlayerData.h"
#include "game/world/IResourceFlights.h"
#include "game/world/LevelManager.h"
#include "game/world/Outpost.h"
#include "game/world/Room.h"
#include "game/units/Fragment.h"
#include "support/HeroHost.h"

namespace {

class PlaceMarkers : public ::testing::Test, protected HeroHost {
 protected:
  engine::ScopedLogCapture logs;
  Player* hero = nullptr;
  Room* base = nullptr;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(BootIntoFirstAge(error)) << error << "\n" << logs.Text();
    hero = Hero();
    base = dynamic_cast<Room*>(World::THIS->rooms.back());
    ASSERT_NE(base, nullptr);
    TakeStick();
  }

  void TearDown() override {
    Fragment::SettleAll();
    IResourceFlights::Settle();
  }

  static UIWaypointAlpha& House() { return *UIManager::THIS->houseWaypoint; }
  /// The outposts' markers shown now.
  static std::vector<UIWaypointAlpha*> ShownOutpostMarkers() {
    std::vector<UIWaypointAlpha*> shown;
    for (const auto& handle : UIManager::THIS->outpostWaypoints)
      if (UIWaypointAlpha* marker = handle.Get(); marker && marker->Pointing() && marker->Owner().ActiveInHierarchy())
        shown.push_back(marker);
    return shown;
  }
  static bool Shown(const UIWaypoint& marker) { return marker.Pointing() && marker.Owner().ActiveInHierarchy(); }
  static glm::vec2 OnScreen(const glm::vec3& world) {
    return glm::vec2(CameraManager::THIS->gameCamera->WorldToScreenPoint(world));
  }
  static glm::vec2 Screen() {
    const engine::Camera& camera = *CameraManager::THIS->gameCamera;
    return {static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight())};
  }
  static bool InView(const glm::vec2& p) {
    const glm::vec2 screen = Screen();
    return p.x > UIWaypoint::kEdgeMargin && p.x < screen.x - UIWaypoint::kEdgeMargin && p.y > UIWaypoint::kEdgeMargin &&
           p.y < screen.y - UIWaypoint::kEdgeMargin;
  }
  /// The marker is held to the screen's edge with its arrow toward its place, out of view.
  static void ExpectHeldToTheEdgeToward(const UIWaypoint& marker) {
    const glm::vec2 away = marker.ScreenAim();
    ASSERT_FALSE(InView(away)) << "the place is out of view at " << away.x << "," << away.y;
    const glm::vec2 at = marker.CanvasPosition();
    const glm::vec2 screen = Screen();
    const bool onAnEdge = std::abs(at.x - UIWaypoint::kEdgeMargin) < 0.5f ||
                          std::abs(at.x - (screen.x - UIWaypoint::kEdgeMargin)) < 0.5f ||
                          std::abs(at.y - UIWaypoint::kEdgeMargin) < 0.5f ||
                          std::abs(at.y - (screen.y - UIWaypoint::kEdgeMargin)) < 0.5f;
    EXPECT_TRUE(onAnEdge) << "the marker holds to the screen's edge, at " << at.x << "," << at.y;
    const glm::vec2 d = away - at;
    EXPECT_NEAR(marker.ArrowAngle(), glm::degrees(std::atan2(d.x, -d.y)), 3.0f) << "its arrow points at the place";
  }
};

TEST_F(PlaceMarkers, TheHousesMarkerComesWithTheFirstFullLoadFadesAtTheRoomAndHoldsToTheEdgeAway) {
  Frames(1.0f);
  EXPECT_FALSE(Shown(House())) << "before the first harvest the house is not pointed out";

  // The first full load: the rooms show and the house's marker points the way to them.
  hero->OnTransactionRV(hero->EmptyCapacity());
  ASSERT_TRUE(FramesUntil(3.0f, [&] { return Shown(House()); })) << logs.Text();
  // At the room, the marker over it is faded out of the player's way.
  ASSERT_TRUE(WalkUntil(base->Position(), [&] { return hero->CurrentInteractedUnit.Get() == base; }, 20.0f));
  Frames(0.2f);
  ASSERT_TRUE(InView(House().ScreenAim()));
  EXPECT_LT(glm::length(House().CanvasPosition() - House().ScreenAim()), 2.0f)
      << "in view, the marker stands over the room";
  const glm::vec2 bar = OnScreen(base->GetProgressBarRenderTarget()->Position());
  EXPECT_GT(House().CanvasPosition().y - bar.y, UIWaypoint::kSize * 0.5f + 20.0f)
      << "its disc stands clear above the room's bar, whose numbers it would hide";
  EXPECT_LT(House().Alpha(), 0.05f) << "faded while the hero stands at the room";

  // Far off, the room is out of view: the marker is whole, on the edge, its arrow toward the room.
  WalkUntil(base->Position() + glm::vec3(30.0f, 0.0f, 30.0f), [] { return false; }, 6.0f);
  Frames(1.0f);
  ASSERT_TRUE(Shown(House()));
  ExpectHeldToTheEdgeToward(House());
  EXPECT_GT(House().Alpha(), 0.99f);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(PlaceMarkers, EachOutpostWaitingForResourcesIsPointedOutUntilItsKeyIsEarned) {
  // A player past the tutorial comes back to a base whose light has grown over both of the first
  // age's outposts.
  for (auto&& state : OnboardingManager::THIS->SavedData->states) state = false;
  House::UnlockTool(House::MaxToolOfWorld());
  PlayerData* record = hero->PublicData();
  record->toolType = record->maxTool = House::MaxToolOfWorld();
  LevelManager::LoadCurrentWorld(true, false);
  ASSERT_TRUE(FramesUntil(3.0f, [&] { return World::THIS->outposts.size() == 2u; })) << logs.Text();
  hero = Hero();
  base = dynamic_cast<Room*>(World::THIS->rooms.back());
  TakeStick();
  std::vector<UIWaypointAlpha*> markers = ShownOutpostMarkers();
  ASSERT_EQ(markers.size(), 2u) << "one marker for each outpost";
  auto* first = dynamic_cast<Outpost*>(World::THIS->outposts.front());
  auto* second = dynamic_cast<Outpost*>(World::THIS->outposts.back());
  ASSERT_TRUE(first && second);
  UIWaypointAlpha* firstMarker = UIManager::THIS->OutpostWaypoint(0);
  UIWaypointAlpha* secondMarker = UIManager::THIS->OutpostWaypoint(1);
  ASSERT_NE(firstMarker, secondMarker);

  // At the second outpost, the first is far out of view: its marker is held to the edge toward it.
  ASSERT_TRUE(WalkUntil(second->Position(), [&] { return FlatDistance(hero->Position(), second->Position()) < 2.5f; }, 15.0f));
  Frames(1.0f);
  ExpectHeldToTheEdgeToward(*firstMarker);
  // Asked for a key it does not have (as at the portal's locks), the hero is shown where keys are
  // earned: the outposts' markers punch, and settle back to their size.
  ASSERT_EQ(hero->PublicData()->key, 0);
  EXPECT_EQ(hero->RequestKey(base->Owner(), 1, nullptr), 0);
  Frames(0.1f);
  EXPECT_GT(std::abs(firstMarker->GetTransform().LocalScale().x - 1.0f), 0.05f) << "the outposts' markers punch";
  Frames(0.5f);
  EXPECT_NEAR(firstMarker->GetTransform().LocalScale().x, 1.0f, 1e-3f);

  // The hero brings the first outpost what it asks: its key is earned and its marker goes; the
  // other stays.
  hero->OnTransactionRV(first->EmptyCapacity() + 10);
  ASSERT_TRUE(WalkUntil(first->Position(), [&] { return first->IsComplete(); }, 30.0f))
      << first->TotalCurrent() << " of " << first->MaxCapacity() << "\n" << logs.Text();
  Frames(0.2f);
  EXPECT_FALSE(Shown(*firstMarker)) << "a finished outpost is not pointed out";
  EXPECT_TRUE(Shown(*secondMarker));

  // A world switch: no marker points into the world that was left; the outpost still waiting is
  // pointed out again in the world loaded.
  LevelManager::LoadCurrentWorld(true, false);
  Frames(0.5f);
  markers = ShownOutpostMarkers();
  ASSERT_EQ(markers.size(), 1u) << logs.Text();
  Unit* waiting = nullptr;
  for (Unit* outpost : World::THIS->outposts)
    if (!dynamic_cast<Outpost*>(outpost)->IsComplete()) waiting = outpost;
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(markers.front(), UIManager::THIS->OutpostWaypoint(World::THIS->IndexOfOutpost(*waiting)))
      << "the marker of the outpost still waiting";
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

}  // namespace

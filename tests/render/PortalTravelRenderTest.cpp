// The time clock in the window: the keys go into the portal, the hero steps in and the clock's
// face comes up over the world, its arms turning and its year running toward the next age. The
// pictures of the travel are kept under render/travel/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/desktop/PngWriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/guidance/Onboarding.h"
#include "game/guidance/OnboardingData.h"
#include "game/units/Portal.h"
#include "game/units/TimeClock.h"
#include "game/world/Building.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "support/DesktopShot.h"
#include "support/TempFolder.h"
#include "support/WindowGame.h"

namespace {

Portal* ThePortal() { return World::THIS ? dynamic_cast<Portal*>(World::THIS->OutPortal.Get()) : nullptr; }

// Pixels of the box (image pixels from the top-left) that differ between two pictures.
int Changed(const engine::Bitmap& a, const engine::Bitmap& b, glm::ivec4 box) {
  int count = 0;
  for (int y = std::max(box.y, 0); y < std::min(box.w, a.Height()); ++y)
    for (int x = std::max(box.x, 0); x < std::min(box.z, a.Width()); ++x) {
      const glm::ivec4 d = glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y));
      if (std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 30) ++count;
    }
  return count;
}

}  // namespace

TEST(PortalTravelRender, TheClockComesUpOverTheWorldAndItsArmsTurnTowardTheNextAge) {
  const auto dir = FreshShotFolder("travel");
  TempFolder folder;
  WindowGame game;
  std::string why;
  ASSERT_TRUE(game.Boot(folder.Path(), 1, why)) << why;
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return game.Hero() && game.Hero()->IsAlive && !World::THIS->rooms.empty(); }));
  if (OnboardingData* steps = OnboardingExtensions::Saved()) std::fill(steps->states.begin(), steps->states.end(), false);
  auto* base = dynamic_cast<Room*>(World::THIS->LastRoom());
  ASSERT_NE(base, nullptr);
  for (int deposit = 0; deposit < 50 && !base->IsComplete(); ++deposit)
    base->OnTransaction(nullptr, std::max(base->TotalMax() - base->TotalCurrent(), 1), false, false);
  ASSERT_TRUE(game.FramesUntil(5.0f, [&] { return ThePortal() != nullptr; }));
  for (DiscoveryPoint* point : std::vector<DiscoveryPoint*>(World::THIS->DiscoveryPoints))
    if (point->GetUnitType() == UnitType::Outpost) point->Discover();
  for (Unit* outpost : std::vector<Unit*>(World::THIS->outposts))
    if (auto* building = dynamic_cast<Building*>(outpost)) building->AutoComplete();
  game.Frames(2.0f);
  game.Hero()->EvolveImmediate(LevelManager::MaxToolOfWorld);
  Portal* portal = ThePortal();
  ASSERT_TRUE(game.WalkUntil(portal->Position(), [&] { return ThePortal() && ThePortal()->interacted; }, 30.0f));

  engine::Bitmap before;
  ASSERT_TRUE(game.Shot(before));
  std::string error;
  EXPECT_TRUE(engine::WritePng((dir / "0-entered.png").string(), before, error)) << error;
  ASSERT_TRUE(game.FramesUntil(4.0f, [&] { return portal->Travelling(); })) << "the keys land and the clock starts";
  TimeClock* clock = portal->Clock();
  ASSERT_NE(clock, nullptr);

  // Pictures through the run; the face's box is where the clock's mask is drawn.
  std::vector<engine::Bitmap> shots;
  std::vector<std::string> years;
  for (int i = 0; i < 6 && portal->Travelling(); ++i) {
    game.Frames(0.4f);
    if (!portal->Travelling()) break;
    engine::Bitmap shot;
    ASSERT_TRUE(game.Shot(shot));
    EXPECT_TRUE(engine::WritePng((dir / (std::to_string(i + 1) + "-travel.png")).string(), shot, error)) << error;
    shots.push_back(shot);
    years.push_back(clock->timeTMP ? clock->timeTMP->GetText() : "");
  }
  ASSERT_GE(shots.size(), 3u) << "the travel lasts long enough to be seen";
  const engine::RectTransform& mask = *clock->mask;
  const float scale = mask.GetCanvas() ? mask.GetCanvas()->ScaleFactor() : 1.0f;
  const engine::UiRect r = mask.CanvasRect();
  const glm::ivec4 face(static_cast<int>(r.min.x * scale), game.Height() - static_cast<int>(r.Max().y * scale),
                        static_cast<int>(r.Max().x * scale), game.Height() - static_cast<int>(r.min.y * scale));
  const int area = (face.z - face.x) * (face.w - face.y);
  ASSERT_GT(area, 0);
  EXPECT_GT(Changed(before, shots[1], face), area / 2) << "the face covers the world where it stands";
  EXPECT_GT(Changed(shots[1], shots[2], face), 200) << "its arms turn";
  EXPECT_NE(years.front(), years.back()) << "and the year runs";
  // The hero, pulled into the portal, stays in sight under the clock and its year.
  const glm::vec2 hero = game.ImagePoint(game.Hero()->Position() + glm::vec3(0.0f, 0.8f, 0.0f));
  const engine::RectTransform& label = *clock->timeTMP->Rect();
  const engine::UiRect l = label.CanvasRect();
  const float bottom = std::max(static_cast<float>(face.w), static_cast<float>(game.Height()) - l.min.y * scale);
  EXPECT_GT(hero.y, bottom) << "the hero is drawn at " << hero.x << ", " << hero.y << "; see " << dir.string();
}

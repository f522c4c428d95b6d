// The bars that float over units, as a player sees them appear: a number is never printed over
// bare ground or under a badge while its panel grows to it.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "game/ui/LevelBar.h"
#include "game/ui/ProgressBar.h"
#include "game/units/Player.h"
#include "game/world/LevelManager.h"
#include "support/HeroHost.h"

namespace {

// The panel holds the label (beside the badge the hero's bar carries), or the label is not drawn.
::testing::AssertionResult LabelInsideItsPanel(ProgressBar& bar) {
  engine::Text* label = bar.labelTMP.Get();
  engine::RectTransform* panel = bar.containerBar.Get();
  if (!label || !panel) return ::testing::AssertionFailure() << "the bar has no label or panel";
  if (label->GetText().empty() || label->Color().a <= 0.0f) return ::testing::AssertionSuccess();
  const float need = label->PreferredSize().x + bar.labelInset;
  if (panel->SizeDelta().x >= need) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << label->GetText() << "\" (" << need << " wide with the badge) drawn on a panel "
                                       << panel->SizeDelta().x << " wide";
}

TEST(FloatingBar, TheHerosNumberAppearsOnlyOnceItsPanelHoldsItOnAFirstLaunch) {
  engine::ScopedLogCapture logs;
  HeroHost game;
  std::string error;
  ASSERT_TRUE(game.Boot(game.Options(), error)) << error;
  // From the first frame the hero's bar exists, through its growth and on.
  ProgressBar* bar = nullptr;
  ASSERT_TRUE(game.FramesUntil(20.0f, [&] {
    Player* hero = HeroHost::Hero();
    bar = hero ? dynamic_cast<ProgressBar*>(hero->ProgressBar()) : nullptr;
    return bar != nullptr;
  })) << "the hero's bar never appeared\n" << logs.Text();
  ASSERT_TRUE(LevelManager::CinematicLevel) << "a first launch opens on the opening scene";
  for (int frame = 0; frame < 60; ++frame) {
    ASSERT_TRUE(LabelInsideItsPanel(*bar)) << "frame " << frame << " after the bar appeared";
    game.Frames(HeroHost::kFrame);
  }
  EXPECT_GT(bar->labelTMP.Get()->Color().a, 0.0f) << "the grown panel shows its number";
  EXPECT_EQ(bar->labelTMP.Get()->GetText(), "0/" + std::to_string(HeroHost::Hero()->CumulativeCapacity()));
}

// Coming out of the portal into a new age, the hero's load bar comes back with the badge of its
// tool on it (it was a blank disc until the hero's next evolution).
TEST(FloatingBar, AfterAnArrivalTheHerosBadgeShowsItsToolsLevel) {
  engine::ScopedLogCapture logs;
  HeroHost game;
  std::string error;
  GameHost::Options options = game.Options();
  options.level = 2;
  ASSERT_TRUE(game.BootIntoWorld(options, error)) << error;
  ASSERT_TRUE(game.FramesUntil(20.0f, [] {
    Player* hero = HeroHost::Hero();
    return hero && hero->joystickEnabled && !hero->insidePortal && hero->ProgressBar();
  })) << "the arrival never ended";
  game.Frames(0.5f);
  Player* hero = HeroHost::Hero();
  auto* badge = dynamic_cast<LevelBar*>(hero->LevelBar());
  ASSERT_NE(badge, nullptr) << "the load bar carries no badge";
  EXPECT_EQ(badge, dynamic_cast<ProgressBar*>(hero->ProgressBar())->levelBar.Get()) << "the load bar's own badge";
  EXPECT_EQ(badge->levelTMP.Get()->GetText(), std::to_string(static_cast<int>(hero->GetToolType()) + 1));
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

}  // namespace

/*
 * Feeds made-up screen sizes and safe rectangles to Screen::Set and checks what the UI derives
 * from them: the simulated device's rectangle, anchors as fractions of the screen, change reports
 * and the lift above a banner. The screen, the simulated device and the banner height are static
 * state that outlives a scene, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Scene.h"
#include "engine/Screen.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SafeAreaContentsUI.h"
#include "game/ui/SafeAreaManager.h"
#include "game/ui/SafeAreaPadding.h"

namespace {

using engine::Screen;
using engine::ScreenRect;

// Each test sets its own screen; the shared screen and simulation are put back afterwards.
class SafeAreas : public ::testing::Test {
 protected:
  void TearDown() override {
    SafeAreaManager::SetSim(SafeAreaManager::SimDevice::None);
    SafeArea::OnBannerVisibilityChanged(0.0f);
    Screen::Set(1080, 1920);
  }
};

TEST_F(SafeAreas, TheSimulatedNotchScalesToTheScreen) {
  Screen::Set(1080, 2400, {0, 100, 1080, 2200});
  EXPECT_EQ(SafeAreaManager::GetSafeArea(), (ScreenRect{0, 100, 1080, 2200}));  // the device's own

  SafeAreaManager::SetSim(SafeAreaManager::SimDevice::iPhoneXsMax);
  const ScreenRect portrait = SafeAreaManager::GetSafeArea();
  EXPECT_FLOAT_EQ(portrait.x, 0.0f);
  // The simulation takes the place of the device's own rectangle and works in fractions: on 2400
  // pixels the bottom inset is about 100.5 and the safe height about 2169.5.
  EXPECT_FLOAT_EQ(portrait.y, 0.04187192f * 2400);
  EXPECT_FLOAT_EQ(portrait.width, 1080.0f);
  EXPECT_FLOAT_EQ(portrait.height, 0.9039409f * 2400);

  Screen::Set(2400, 1080);
  const ScreenRect landscape = SafeAreaManager::GetSafeArea();
  // Landscape has fractions of its own: about 117.9 pixels are lost at the left and the same at
  // the right, while the area reaches the top edge.
  EXPECT_FLOAT_EQ(landscape.x, 0.04910714f * 2400);
  EXPECT_FLOAT_EQ(landscape.y, 0.05072464f * 1080);
  EXPECT_FLOAT_EQ(landscape.width, 0.9017857f * 2400);
  EXPECT_FLOAT_EQ(landscape.height, 0.9492754f * 1080);

  Screen::Set(1080, 2400);
  engine::Scene scene;
  // The padding is half of the unsafe height, (2400 - 2169.5) / 2 or about 115.3, with the
  // simulation still on.
  EXPECT_FLOAT_EQ(scene.CreateObject("pad").AddComponent<SafeAreaPadding>().height,
                  (2400.0f - 0.9039409f * 2400) * 0.5f);
}

TEST_F(SafeAreas, ChangesAreReportedOnceAfterTheFrameTheyHappenIn) {
  Screen::Set(1080, 1920);
  engine::Scene scene;
  scene.CreateObject("safe area").AddComponent<SafeAreaManager>();
  auto& contents = scene.CreateObject("contents").AddComponent<SafeAreaContentsUI>();
  std::vector<ScreenRect> reports;
  const auto id = SafeAreaManager::AddOnSafeAreaChanged([&](const ScreenRect& area) { reports.push_back(area); });

  scene.Frame(0.02f);
  scene.Frame(0.02f);
  ASSERT_EQ(reports.size(), 1u);  // the first layout, then nothing until something changes
  EXPECT_EQ(contents.anchorMin, glm::vec2(0.0f));
  EXPECT_EQ(contents.anchorMax, glm::vec2(1.0f));

  Screen::Set(1080, 1920, {0, 96, 1080, 1728});
  scene.Frame(0.02f);
  ASSERT_EQ(reports.size(), 2u);
  // 96 / 1920 gives 0.05, and the top edge, (96 + 1728) / 1920, gives 0.95.
  EXPECT_FLOAT_EQ(contents.anchorMin.y, 0.05f);
  EXPECT_FLOAT_EQ(contents.anchorMax.y, 0.95f);

  // A wider screen with the same safe area is still a change: the anchors are fractions of it.
  Screen::Set(1200, 1920, {0, 96, 1080, 1728});
  scene.Frame(0.02f);
  EXPECT_EQ(reports.size(), 3u);
  EXPECT_FLOAT_EQ(contents.anchorMax.x, 0.9f);

  SafeAreaManager::RemoveOnSafeAreaChanged(id);
  scene.Destroy(contents.Owner());
  scene.Frame(0.02f);
  Screen::Set(1080, 1920);
  scene.Frame(0.02f);  // neither the removed listener nor the destroyed panel is called
  EXPECT_EQ(reports.size(), 3u);
}

TEST_F(SafeAreas, BannerPanelsRiseAboveTheBannerAndComeBackDown) {
  Screen::Set(1000, 2000, {0, 100, 1000, 1800});
  engine::Scene scene;
  auto& both = scene.CreateObject("both").AddComponent<SafeArea>();
  engine::GameObject* hiddenObject = &scene.CreateObject("hidden");
  auto& hidden = hiddenObject->AddComponent<SafeArea>();
  hiddenObject->SetActive(false);
  EXPECT_FLOAT_EQ(both.anchorMin.y, 0.05f);
  EXPECT_FLOAT_EQ(both.anchorMax.y, 0.95f);
  EXPECT_FLOAT_EQ(both.bottomOffset, 0.0f);

  // The height is remembered as well as sent out, so a panel that is inactive now can still pick
  // up 150 when it is activated.
  SafeArea::OnBannerVisibilityChanged(150.0f);
  EXPECT_FLOAT_EQ(both.bottomOffset, 150.0f);
  EXPECT_FLOAT_EQ(hidden.bottomOffset, 0.0f);  // inactive panels are laid out when they return
  hiddenObject->SetActive(true);
  EXPECT_FLOAT_EQ(hidden.bottomOffset, 150.0f);

  SafeArea::OnBannerVisibilityChanged(0.0f);
  EXPECT_FLOAT_EQ(both.bottomOffset, 0.0f);
  EXPECT_FLOAT_EQ(hidden.bottomOffset, 0.0f);
}

}  // namespace

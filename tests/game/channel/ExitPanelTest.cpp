/*
 * Drives the exit dialog with the scene's back key and its own buttons. After each step the tests
 * compare what the dialog reports, the time scale it sets and whether its panel is active. Shown()
 * and TimeScale change at once, while the panel is looked at after a further frame.
 */
#include "game/channel/ExitPanel.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

// The dialog on its own scene: no game manager, no save manager.
class ExitDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    exit = &scene.CreateObject("ExitPanel").AddComponent<ExitPanel>();
    scene.Frame(0.05f);
  }
  bool Drawn() const { return exit->panel->ActiveSelf(); }

  engine::ScopedLogCapture log;
  engine::Scene scene;
  ExitPanel* exit = nullptr;
};

TEST_F(ExitDialog, BackOpensItAndPausesTheWorldAndBackAgainContinues) {
  EXPECT_FALSE(exit->Shown());
  EXPECT_FALSE(Drawn());
  EXPECT_TRUE(scene.SendBackKey());
  EXPECT_TRUE(exit->Shown());
  EXPECT_FLOAT_EQ(exit->TimeScale, 0.0f);
  scene.Frame(0.05f);
  EXPECT_TRUE(Drawn());

  EXPECT_TRUE(scene.SendBackKey());
  EXPECT_FALSE(exit->Shown());
  EXPECT_FLOAT_EQ(exit->TimeScale, 1.0f);
  scene.Frame(0.05f);
  EXPECT_FALSE(Drawn());
  EXPECT_FALSE(scene.QuitRequested());
}

TEST_F(ExitDialog, ContinueHidesItAndQuitEndsTheProgram) {
  exit->Show();
  scene.Frame(0.05f);  // drawn, so its buttons take clicks
  exit->btnContinue->Click();
  EXPECT_FALSE(exit->Shown());
  EXPECT_FALSE(scene.QuitRequested());

  // Continue has hidden the dialog, so it must be shown and drawn again before the quit button can
  // take a click.
  exit->Show();
  scene.Frame(0.05f);
  exit->btnQuit->Click();
  EXPECT_TRUE(scene.QuitRequested());
  EXPECT_TRUE(log.Contains("quitting without saving")) << "said when there is nothing to save with";
}

}  // namespace

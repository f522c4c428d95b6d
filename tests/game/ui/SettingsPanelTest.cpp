/*
 * Drives the settings panel through real button clicks and scene frames, and checks its rows
 * against the static flags of the settings manager. The fixture configures the manager's services,
 * creates the manager, then builds the panel, and each test clicks, steps frames and compares view
 * with model. Mute calls are recorded in a vector, so a test can tell which row reaches the audio.
 */
#include "game/ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "game/ui/SettingsManager.h"
#include "game/ui/UiBuild.h"

namespace {

// The settings view on a canvas of its own, over a manager whose flags live in memory.
class SettingsView : public ::testing::Test {
 protected:
  // Services are configured before the manager component exists, so it finds them from its first
  // moment. The closing frame lets both sides run once before a test looks at them.
  void SetUp() override {
    SettingsManager::Services services;
    services.preferences = &preferences;
    services.muteAudio = [this](bool muted) { mutes.push_back(muted); };
    services.playMenuClick = [] {};
    SettingsManager::Configure(services);
    settings = &scene.CreateObject("SettingsManager").AddComponent<SettingsManager>();
    engine::Canvas& canvas = UiScreenCanvas(scene.CreateObject("Root"), "Canvas", 0, true);
    panel = &SettingsPanel::Build(canvas.Owner());
    scene.Frame(0.05f);
  }
  // The services are static and hold pointers into this fixture, so they are emptied before it
  // goes away.
  void TearDown() override { SettingsManager::Configure({}); }
  void Seconds(float seconds) {
    // The 1e-4 margin absorbs float rounding in the sum of steps: 0.5 s gives ten frames, not an
    // eleventh.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) scene.Frame(0.05f);
  }
  static bool Struck(const SettingsPanel::Toggle& toggle) { return toggle.strike->Owner().ActiveSelf(); }

  // Declared before the scene, so these outlive it: members are destroyed in reverse order.
  engine::MemoryPreferences preferences;
  std::vector<bool> mutes;
  engine::Scene scene;
  SettingsManager* settings = nullptr;
  SettingsPanel* panel = nullptr;
};

TEST_F(SettingsView, TheButtonUnfoldsThePanelItsManagerWasHanded) {
  EXPECT_EQ(settings->settingsMask, panel->mask.Get());
  EXPECT_EQ(settings->soundIcon, panel->sound.icon.Get());
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FLOAT_EQ(panel->mask->SizeDelta().y, 0.0f) << "folded: nothing of the rows shows";

  panel->settingsButton->Click();
  Seconds(0.5f);
  EXPECT_TRUE(panel->IsOpen());
  const float open = panel->mask->SizeDelta().y;
  EXPECT_GT(open, 3.0f * 130.0f) << "tall enough for the three rows";
  for (const SettingsPanel::Toggle* toggle : {&panel->sound, &panel->sfx, &panel->haptic}) {
    const engine::UiRect row = toggle->button->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
    const engine::UiRect mask = panel->mask->CanvasRect();
    // Only the lower edges are compared, with half a unit of tolerance.
    EXPECT_GE(row.min.y, mask.min.y - 0.5f) << "every row lies inside the unfolded panel";
    EXPECT_FALSE(toggle->label->GetText().empty());
  }

  panel->settingsButton->Click();
  Seconds(0.5f);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_NEAR(panel->mask->SizeDelta().y, 0.0f, 1e-3f);
}

TEST_F(SettingsView, EachRowFlipsItsSettingAndTheViewShowsTheFlagsAsTheModelHoldsThem) {
  struct Case {
    // A member pointer names the row without an instance; it is bound to the current panel inside
    // the loop.
    SettingsPanel::Toggle SettingsPanel::*toggle;
    bool (*flag)();
  };
  for (const Case& c : {Case{&SettingsPanel::sound, &SettingsManager::CanSound},
                        Case{&SettingsPanel::sfx, &SettingsManager::CanSfx},
                        Case{&SettingsPanel::haptic, &SettingsManager::CanVibrate}}) {
    SettingsPanel::Toggle& toggle = panel->*c.toggle;
    ASSERT_TRUE(c.flag());
    EXPECT_FALSE(Struck(toggle));
    toggle.button->Click();
    EXPECT_FALSE(c.flag());
    // The flag flips within the click, but the view is compared only after a frame has redrawn it.
    scene.Frame(0.05f);
    EXPECT_TRUE(Struck(toggle));
    EXPECT_EQ(toggle.icon->Color(), settings->disabledColor);
    toggle.button->Click();
    scene.Frame(0.05f);
    EXPECT_TRUE(c.flag());
    EXPECT_FALSE(Struck(toggle));
    EXPECT_EQ(toggle.icon->Color(), settings->enabledColor);
  }
  // The sound row's off and on clicks give true, then false; the other two rows add nothing.
  EXPECT_EQ(mutes, (std::vector<bool>{true, false})) << "only music mutes the audio";

  // A flag changed elsewhere (a save applied at boot) shows after the next frame.
  SettingsManager::SetCanSfx(false);
  scene.Frame(0.05f);
  EXPECT_TRUE(Struck(panel->sfx));
}

TEST_F(SettingsView, BackFoldsAnOpenPanelAndIsLeftToOthersOtherwise) {
  EXPECT_FALSE(scene.SendBackKey()) << "folded: the key is not the panel's";
  panel->settingsButton->Click();
  Seconds(0.5f);
  EXPECT_TRUE(scene.SendBackKey());
  // No frame runs after the key: the open state changes at once, ahead of the folding motion.
  EXPECT_FALSE(panel->IsOpen());
}

}  // namespace

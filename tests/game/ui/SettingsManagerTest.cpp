/*
 * Exercises the settings flags from toggle to disk and back, along with the mute calls, clicks and
 * buzzes they cause. SettingsManager keeps its services in static state, so the fixture installs
 * recording ones before each test and takes them out afterwards. Panels are made per test in a
 * local scene and act on that shared state, which is why a panel keeps working after the store
 * behind it is replaced. Tests that need other services call Configure again, which drops the
 * fixture's wiring. The last block covers developer tools and is built only without NDEBUG.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Haptics.h"
#include "engine/Preferences.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/ui/SettingsManager.h"

namespace {

using engine::HapticPreset;

// Settings wired to recording services; the file-backed store shows what a restart would read.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the file name, so tests running side by side do not share a
    // store.
    file_ = std::filesystem::temp_directory_path() /
            ("ageforge-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             ".json");
    // A run that died before TearDown may have left its file, and a new player must start from an
    // empty store.
    std::filesystem::remove(file_);
    preferences_ = std::make_unique<engine::FilePreferences>(file_, clock_);
    Wire();
  }
  void TearDown() override {
    // The installed callbacks capture this fixture and the services point into it, so they are
    // replaced before its members are destroyed.
    SettingsManager::Configure({});
    std::filesystem::remove(file_);
  }

  // Also called after a restart: the services hold a raw pointer to the preferences, which dangles
  // once that object is replaced.
  void Wire() {
    SettingsManager::Services services;
    services.preferences = preferences_.get();
    services.haptics = &haptics_;
    services.muteAudio = [this](bool muted) { mutes_.push_back(muted); };
    services.playMenuClick = [this] { ++clicks_; };
    services.uiClickVib = HapticPreset::LightImpact;
    services.menuSelectVib = HapticPreset::Selection;
    SettingsManager::Configure(services);
  }

  // What a fresh run (after a crash) reads from the same file once the frame of the toggles ended.
  SettingsManager::Data AfterRestart() {
    // Writes the toggles out before a second store is opened on the same file. Without it the new
    // store could miss them.
    preferences_->Commit();
    preferences_ = std::make_unique<engine::FilePreferences>(file_, clock_);
    Wire();
    return SettingsManager::Current();
  }

  // Stays above preferences_, which is given this clock: members are destroyed in reverse order,
  // so the store goes first.
  engine::ManualClock clock_;
  std::filesystem::path file_;
  std::unique_ptr<engine::FilePreferences> preferences_;
  engine::RecordingHaptics haptics_;
  std::vector<bool> mutes_;
  int clicks_ = 0;
};

TEST_F(Settings, ANewPlayerHasEverythingOn) {
  const SettingsManager::Data data = SettingsManager::Current();
  EXPECT_TRUE(data.canVibrate && data.canSound && data.canSfx);
  // Applying reports the mute state even when nothing changed: sound on gives exactly one call
  // with false.
  SettingsManager::ApplySaved();
  EXPECT_EQ(mutes_, std::vector<bool>{false});
}

TEST_F(Settings, EachToggleIsOnDiskAtOnceWithItsSideEffects) {
  engine::Scene scene;
  auto& panel = scene.CreateObject("settings").AddComponent<SettingsManager>();
  panel.hapticIcon = &scene.CreateObject("haptic").AddComponent<engine::Image>();
  panel.soundIcon = &scene.CreateObject("sound").AddComponent<engine::Image>();
  panel.sfxIcon = &scene.CreateObject("sfx").AddComponent<engine::Image>();

  panel.ToggleSound();
  EXPECT_EQ(mutes_, std::vector<bool>{true});  // muted at once
  EXPECT_EQ(panel.soundIcon->Color(), panel.disabledColor);
  panel.ToggleSfx();
  EXPECT_EQ(panel.sfxIcon->Color(), panel.disabledColor);
  EXPECT_EQ(panel.hapticIcon->Color(), panel.enabledColor);
  // One click and one menuSelectVib buzz per toggle, and the click callback is separate from the
  // sfx flag that was just turned off.
  EXPECT_EQ(clicks_, 2);
  EXPECT_EQ(haptics_.played, (std::vector<HapticPreset>{HapticPreset::Selection, HapticPreset::Selection}));

  const SettingsManager::Data restarted = AfterRestart();
  EXPECT_FALSE(restarted.canSound);
  EXPECT_FALSE(restarted.canSfx);
  EXPECT_TRUE(restarted.canVibrate);
  // Drops the entry left by the toggle, so the next check sees only what ApplySaved does.
  mutes_.clear();
  SettingsManager::ApplySaved();
  EXPECT_EQ(mutes_, std::vector<bool>{true});  // the next boot starts muted

  // The panel from before the restart flips the reloaded flag from false to true, so the last mute
  // call is false and a second restart reads sound as on.
  panel.ToggleSound();
  EXPECT_EQ(mutes_.back(), false);
  EXPECT_TRUE(AfterRestart().canSound);
}

TEST_F(Settings, VibrationOffSilencesEveryBuzz) {
  struct AuthoredPair {
    HapticPreset hapticAndroid;
    HapticPreset hapticIOS;
  };
  // Vibrate takes anything with these two fields, even a type local to this test, and here plays
  // the Android one.
  SettingsManager::Vibrate(AuthoredPair{HapticPreset::HeavyImpact, HapticPreset::Warning});
  EXPECT_EQ(haptics_.played, std::vector<HapticPreset>{HapticPreset::HeavyImpact});

  engine::Scene scene;
  auto& panel = scene.CreateObject("settings").AddComponent<SettingsManager>();
  haptics_.played.clear();
  // The flag changes before the confirmation is played. That order silences this buzz, and it lets
  // the toggle back on below be felt.
  panel.ToggleHaptic();  // off: its own confirmation does not buzz either
  panel.ToggleSettingsMask();
  SettingsManager::Vibrate(HapticPreset::Success);
  EXPECT_TRUE(haptics_.played.empty());
  // Clicks are sound, not vibration, so both presses still count.
  EXPECT_EQ(clicks_, 2);
  EXPECT_FALSE(AfterRestart().canVibrate);

  panel.ToggleHaptic();
  EXPECT_EQ(haptics_.played, std::vector<HapticPreset>{HapticPreset::Selection});
}

// Two sources hold the flags. The record fills in while the preferences are empty; once a flag is
// stored there, ApplySaved copies it back over the record.
TEST_F(Settings, TheSaveRecordFollowsTheFlagsAndSeedsAnEmptyStore) {
  SettingsData record;
  record.canSfx = false;  // a save carried from another device: no preferences yet
  SettingsManager::Services services;
  services.preferences = preferences_.get();
  services.savedData = &record;
  services.muteAudio = [this](bool muted) { mutes_.push_back(muted); };
  SettingsManager::Configure(services);
  SettingsManager::ApplySaved();
  EXPECT_FALSE(SettingsManager::CanSfx());
  EXPECT_EQ(mutes_, std::vector<bool>{false});

  SettingsManager::SetCanSound(false);
  EXPECT_FALSE(record.canSound);
  // Makes the two disagree: the record says on, the store says off. Applying must turn the record
  // off again and mute.
  record.canSound = true;  // once stored, the preferences win over the record
  SettingsManager::ApplySaved();
  EXPECT_FALSE(record.canSound);
  EXPECT_EQ(mutes_.back(), true);
}

TEST_F(Settings, TheAudioManagerAsksTheFlagsBeforeEachSound) {
  engine::Scene scene;
  auto& audio = scene.CreateObject("audio").AddComponent<AudioManager>();
  AudioManager::THIS = &audio;
  SettingsManager::Services services;  // no overrides: sound goes through the audio manager
  services.preferences = preferences_.get();
  SettingsManager::Configure(services);
  SettingsManager::ApplySaved();
  EXPECT_TRUE(audio.canSfx());
  EXPECT_TRUE(audio.canSound());
  // The flags change without another ApplySaved, so the audio manager's hooks must read them live
  // and not keep a copy from boot.
  SettingsManager::SetCanSfx(false);
  SettingsManager::SetCanSound(false);
  EXPECT_FALSE(audio.canSfx());
  EXPECT_FALSE(audio.canSound());
  // The manager belongs to this test's scene, which is destroyed on return, so the static pointer
  // is cleared first.
  AudioManager::THIS = nullptr;
}

TEST_F(Settings, ButtonsBuzzWithTheAuthoredPresets) {
  VisualData visual;
  visual.vib.menuSelectVib.hapticAndroid = HapticPreset::Warning;
  visual.vib.uiClickVib.hapticAndroid = HapticPreset::None;  // authored as silent
  SSingleton<VisualData>::THIS = &visual;
  // No presets are set here, so they come from the published VisualData: the sfx toggle uses
  // menuSelectVib and the mask button uses uiClickVib.
  SettingsManager::Services services;
  services.preferences = preferences_.get();
  services.haptics = &haptics_;
  SettingsManager::Configure(services);
  engine::Scene scene;
  auto& panel = scene.CreateObject("settings").AddComponent<SettingsManager>();
  panel.ToggleSfx();
  panel.ToggleSettingsMask();
  SSingleton<VisualData>::THIS = nullptr;
  // One entry for two presses: the None preset never reaches the haptics service.
  EXPECT_EQ(haptics_.played, std::vector<HapticPreset>{HapticPreset::Warning});
}

TEST_F(Settings, TheSettingsButtonOpensAndClosesThePanel) {
  engine::Scene scene;
  auto& panel = scene.CreateObject("settings").AddComponent<SettingsManager>();
  auto& mask = scene.CreateObject("mask").AddComponent<engine::RectTransform>();
  mask.SetSizeDelta(SettingsManager::kMaskedSize);
  auto& icon = scene.CreateObject("icon").AddComponent<engine::RectTransform>();
  panel.settingsMask = &mask;
  panel.settingsIconRect = &icon;
  scene.GetTime().SetTimeScale(0.0f);  // the panel animates on real time, also while the game is paused

  EXPECT_TRUE(panel.SettingsMasked());
  panel.ToggleSettingsMask();
  // The state flips at the press, before any frame has moved the mask, so a second press can
  // reverse it at once.
  EXPECT_FALSE(panel.SettingsMasked());
  scene.Frame(0.1f);
  const glm::vec3 midTurn = icon.GetTransform().LocalEulerAngles();
  EXPECT_GT(mask.SizeDelta().y, 0.0f);
  EXPECT_NE(midTurn, glm::vec3(0.0f));
  // With the frame above this makes 0.6 seconds, enough for the opening to finish. Closing below
  // gets the same time.
  for (int i = 0; i < 5; ++i) scene.Frame(0.1f);
  EXPECT_NEAR(mask.SizeDelta().y, 434.0f, 1e-3f);
  EXPECT_NEAR(icon.GetTransform().LocalScale().x, 1.0f, 1e-3f);

  panel.ToggleSettingsMask();
  for (int i = 0; i < 6; ++i) scene.Frame(0.1f);
  EXPECT_NEAR(mask.SizeDelta().y, 0.0f, 1e-3f);
  EXPECT_EQ(haptics_.played, (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::LightImpact}));
  EXPECT_EQ(clicks_, 2);
}

}  // namespace

#ifndef NDEBUG
#include "game/ui/GMPlane.h"
#include "game/ui/VibrationTest.h"

namespace {

// The fixture is still visible because this namespace reopens the unnamed one of the same source
// file.
TEST_F(Settings, DeveloperToolsStepThroughPresetsAndGrantByLevel) {
  engine::Scene scene;
  auto& tool = scene.CreateObject("vibration").AddComponent<VibrationTest>();
  EXPECT_EQ(tool.text, "");  // nothing to show yet
  tool.patterns = {HapticPreset::Success, HapticPreset::RigidImpact};
  // Stepping stops at both ends instead of wrapping: back from 0 stays at 0, and two steps forward
  // through two patterns end at 1.
  tool.OnClick_Previous();
  EXPECT_EQ(tool.index, 0);
  EXPECT_EQ(tool.text, "Success");
  tool.OnClick_Next();
  tool.OnClick_Next();
  EXPECT_EQ(tool.index, 1);
  EXPECT_EQ(tool.text, "RigidImpact");
  tool.OnClickVibrate();
  EXPECT_EQ(haptics_.played, std::vector<HapticPreset>{HapticPreset::RigidImpact});

  auto& plane = scene.CreateObject("gm").AddComponent<GMPlane>();
  std::vector<std::pair<int, int>> resources, gems;
  plane.collectRvResource = [&](int icons, int amount) { resources.emplace_back(icons, amount); };
  plane.collectMeta = [&](int icons, int amount) { gems.emplace_back(icons, amount); };
  // The level is supplied as a callback. At level 3 the resource grant is 180 over 10 icons, while
  // gems come as 100 icons for 100.
  plane.currentLevel = [] { return 3; };
  plane.AddResoure();
  plane.AddGem();
  EXPECT_EQ(resources, (std::vector<std::pair<int, int>>{{10, 180}}));
  EXPECT_EQ(gems, (std::vector<std::pair<int, int>>{{100, 100}}));
}

}  // namespace
#endif

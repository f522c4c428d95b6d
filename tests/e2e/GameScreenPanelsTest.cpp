// The game screen's panels played as a person would, on the host both programs boot, with the
// window's input and interface systems: taps land where the panels are laid out, Escape is the
// Back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/channel/ExitPanel.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/monetization/AdManager.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SettingsManager.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/Toast.h"
#include "game/units/Player.h"
#include "game/world/World.h"
#include "game/world/ZoneChecker.h"
#include "support/HeroHost.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/TestServices.h"

namespace {

// The booted game (folder, host and frames) is the shared hero host's.
class GameScreenPanels : public ::testing::Test, protected HeroHost {
 protected:
  engine::ScopedLogCapture logs;
  Player* hero = nullptr;
  engine::InputSystem* input = nullptr;
  engine::UiSystem* ui = nullptr;

  void SetUp() override {
    GameHost::Options options = Options();
    options.level = 1;
    // What the desktop program adds before the game boots.
    options.beforeBoot = [this](engine::Scene& scene) {
      input = &scene.AddSystem<engine::InputSystem>();
      ui = &scene.AddSystem<engine::UiSystem>();
    };
    std::string error;
    ASSERT_TRUE(Boot(options, error)) << error;
    ASSERT_TRUE(FramesUntil(10.0f, [&] {
      hero = Hero();
      return hero && hero->IsAlive && !World::THIS->rooms.empty();
    })) << "the first age loads with its hero\n"
        << logs.Text();
    Frames(0.2f);
  }

  /// A finger down and up on the middle of `rect` where the window would draw it (540 × 960).
  void Tap(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    ui->UpdateLayout(host->GetScene());
    const engine::Canvas* canvas = rect->GetCanvas();
    const glm::vec2 at = rect->CanvasRect().Center() * (canvas ? canvas->ScaleFactor() : 1.0f);
    input->PushPointer({engine::PointerInput::Kind::Down, 1, at});
    Frames(kFrame);
    input->PushPointer({engine::PointerInput::Kind::Up, 1, at});
    Frames(kFrame);
  }
  /// Player.json as saved.
  nlohmann::json SavedPlayer() const {
    std::ifstream in(host->Folder().Root() / "Save" / "Player.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(GameScreenPanels, DyingOutsideTheLightShowsWhyOnTheToastLine) {
  Toast* toast = Toast::THIS;
  ASSERT_NE(toast, nullptr);
  EXPECT_FALSE(toast->Visible());
  // The window's arrow key walks the hero west, out of the light, until the darkness kills it.
  input->SetKey(engine::InputSystem::Key::Left, true);
  ASSERT_TRUE(FramesUntil(20.0f, [&] { return !hero->zoneChecker->Inside(); })) << "the hero leaves the light";
  input->SetKey(engine::InputSystem::Key::Left, false);
  ASSERT_TRUE(FramesUntil(3.0f, [&] { return !hero->IsAlive; })) << "the darkness kills";

  const std::string why = LocalizationLanguage::THIS().GetText("quyuwaidaoxia");
  ASSERT_NE(why, "quyuwaidaoxia") << "the text is authored";
  EXPECT_TRUE(toast->Visible());
  EXPECT_EQ(toast->Shown(), why);
  Frames(0.3f);
  EXPECT_TRUE(toast->box->Owner().ActiveInHierarchy()) << "drawn on the game screen";
  EXPECT_EQ(toast->messageTMP->GetText(), why);
  EXPECT_GT(toast->canvasGroup->alpha, 0.9f);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(GameScreenPanels, ThePlayerMutesTheMusicFromTheSettingsButtonAndItIsSavedAtOnce) {
  SettingsPanel* panel = UIManager::THIS->settingsPanel.Get();
  ASSERT_NE(panel, nullptr);
  AudioManager* audio = AudioManager::THIS;
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->IsMuted());
  ASSERT_TRUE(FramesUntil(5.0f, [&] { return audio->BackgroundPlayer().IsPlaying(); })) << "the age's music plays";
  const glm::vec3 from = hero->Position();

  Tap(panel->settingsButton->Owner());
  ASSERT_TRUE(FramesUntil(1.0f, [&] { return panel->IsOpen(); })) << "the button opens the panel";
  Frames(0.5f);
  Tap(panel->sound.button->Owner());
  EXPECT_FALSE(SettingsManager::CanSound());
  EXPECT_TRUE(audio->IsMuted()) << "the music stops at once";
  EXPECT_EQ(host->Prefs().GetInt("Settings_canSound", 1), 0) << "kept in the preferences at once";
  EXPECT_FALSE(host->Saves().SaveData->settingsData.canSound) << "and in the save";
  EXPECT_TRUE(SettingsManager::CanSfx()) << "the other settings are left alone";
  EXPECT_TRUE(SettingsManager::CanVibrate());
  EXPECT_LT(glm::length(hero->Position() - from), 0.05f) << "taps on the panel never steer the hero";

  // Back folds the panel first; the next Back asks whether to leave, and Quit saves.
  host->GetScene().SendBackKey();
  EXPECT_FALSE(panel->IsOpen());
  ASSERT_FALSE(ExitPanel::THIS->Shown());
  host->GetScene().SendBackKey();
  Frames(0.1f);
  ASSERT_TRUE(ExitPanel::THIS->Shown());
  Tap(ExitPanel::THIS->btnQuit->Owner());
  EXPECT_TRUE(host->GetScene().QuitRequested());
  // The program then waits for the save's disk writes and reports, as both programs do.
  EXPECT_EQ(host->UnsavedProgress(), "");
  const nlohmann::json saved = SavedPlayer();
  ASSERT_TRUE(saved.is_object()) << "Player.json is written";
  EXPECT_NE(saved.dump().find("\"canSound\":false"), std::string::npos) << saved.dump().substr(0, 400);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(GameScreenPanels, TheExitDialogPausesTheWorldUntilThePlayerContinues) {
  ExitPanel* exit = ExitPanel::THIS;
  ASSERT_NE(exit, nullptr);
  host->GetScene().SendBackKey();
  Frames(0.1f);
  ASSERT_TRUE(exit->Shown());
  EXPECT_FLOAT_EQ(host->GetScene().GetTime().TimeScale(), 0.0f) << "the world waits";
  // The dimmed screen takes the taps: a drag over it moves nothing.
  const glm::vec3 from = hero->Position();
  input->PushPointer({engine::PointerInput::Kind::Down, 2, {100.0f, 200.0f}});
  input->PushPointer({engine::PointerInput::Kind::Move, 2, {20.0f, 200.0f}});
  Frames(0.5f);
  input->PushPointer({engine::PointerInput::Kind::Up, 2, {20.0f, 200.0f}});
  Frames(0.1f);
  EXPECT_EQ(hero->Position(), from);

  Tap(exit->btnContinue->Owner());
  EXPECT_FALSE(exit->Shown());
  EXPECT_FALSE(host->GetScene().QuitRequested());
  ASSERT_TRUE(FramesUntil(1.0f, [&] { return host->GetScene().GetTime().TimeScale() > 0.99f; })) << "play goes on";
}

// A phone with a notch at the top and a banner at the bottom: the game screen's panels keep clear
// of both.
TEST(GameScreenSafeArea, PanelsStayInsideTheSafeAreaAndAboveTheBanner) {
  engine::ScopedLogCapture logs;
  struct Case {
    float banner;
    engine::ScreenRect safeArea;  // of a 1080 × 1920 screen; zero size: the whole screen
  };
  std::vector<engine::UiRect> toasts, buttons;
  for (const Case& c : {Case{0.0f, {}}, Case{150.0f, {0.0f, 0.0f, 1080.0f, 1800.0f}}}) {
    engine::Screen::Set(1080, 1920, c.safeArea);
    TempFolder folder;
    GameHost::Options options = FreshHostOptions(folder.Path());
    options.level = 1;
    TestServices fakes = TestServices::Make();
    fakes.publisher->bannerHeight = c.banner;
    engine::UiSystem* ui = nullptr;
    options.beforeBoot = [&](engine::Scene& scene) { ui = &scene.AddSystem<engine::UiSystem>(); };
    std::vector<std::string> errors;
    auto host = GameHost::Create(options, std::move(fakes.services), std::make_shared<engine::ManualClock>(), errors);
    ASSERT_TRUE(host) << (errors.empty() ? "" : errors.front());
    for (int i = 0; i < 30; ++i) host->GetScene().Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(AdManager::BannerHeight(), c.banner) << "the banner opens once the remote values are in";
    EXPECT_FLOAT_EQ(SafeArea::BannerHeight(), c.banner) << "and its height reaches the panels";
    Toast::Message("x", 5.0f);
    host->GetScene().Frame(1.0f / 60.0f);
    ui->UpdateLayout(host->GetScene());
    toasts.push_back(Toast::THIS->box->CanvasRect());
    buttons.push_back(UIManager::THIS->settingsPanel->settingsButton->Owner().GetComponent<engine::RectTransform>()->CanvasRect());
  }
  engine::Screen::Set(1080, 1920);
  EXPECT_NEAR(toasts[1].min.y - toasts[0].min.y, 150.0f, 0.5f) << "the toast rises above the banner";
  // The notch takes 120 of 1920 pixels off the top: the button comes down by as much of the canvas.
  EXPECT_NEAR(buttons[0].Max().y - buttons[1].Max().y, 120.0f, 0.5f) << "the button moves out of the notch";
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

}  // namespace

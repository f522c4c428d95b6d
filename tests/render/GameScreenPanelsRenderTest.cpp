// The game screen's panels in the window, in both languages: the game the desktop program boots,
// with the window's systems, driven by window events (a click where the settings button is drawn,
// Escape) and read back as pixels. The pictures are kept under render/panels/<language>/.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/HeadlessRunner.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/PngWriter.h"
#include "engine/desktop/WindowSystems.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "game/channel/ExitPanel.h"
#include "game/foundation/GameHost.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/SettingsManager.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/Toast.h"
#include "support/DesktopShot.h"
#include "game/ui/UIManager.h"
#include "support/SdlEvents.h"
#include "support/TestHost.h"
#include "support/TestServices.h"

namespace {

namespace fs = std::filesystem;

// A pixel rectangle of the window, from its top-left corner (as the picture is stored).
struct Box {
  int x0, y0, x1, y1;
};

// The mean colour of a box of the picture.
glm::vec3 Mean(const engine::Bitmap& image, const Box& box) {
  glm::dvec3 sum(0.0);
  int n = 0;
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.Height()); ++y)
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.Width()); ++x) {
      const auto c = image.At(x, y);
      sum += glm::dvec3(c.r, c.g, c.b);
      ++n;
    }
  return n ? glm::vec3(sum / static_cast<double>(n)) : glm::vec3(0.0f);
}

float Luminance(const glm::vec3& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Pixels of a box whose colour is near `colour` (each channel within `tolerance`).
int CountNear(const engine::Bitmap& image, const Box& box, const glm::vec3& colour, float tolerance) {
  int n = 0;
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.Height()); ++y)
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.Width()); ++x) {
      const auto c = image.At(x, y);
      const glm::vec3 d = glm::abs(glm::vec3(c.r, c.g, c.b) - colour);
      if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) ++n;
    }
  return n;
}

class GameScreenPanelsRender : public ::testing::TestWithParam<const char*> {
 protected:
  static constexpr float kFrame = engine::HeadlessRunner::kDefaultFrameTime;

  void SetUp() override {
    lang = GetParam();
    dir = FreshShotFolder(fs::path("panels") / lang);
    std::string error;
    window = engine::DesktopWindow::Open("ageforge panels test", 540, 960, error, true);
    ASSERT_TRUE(window) << error;
    GameHost::Options options = FreshHostOptions(dir / "data");
    options.level = 1;
    options.lang = lang;
    bool fontLoaded = true;
    options.beforeBoot = [&](engine::Scene& scene) {
      fontLoaded = engine::AddWindowSystems(scene, window->Backend(), true, sprites,
                                            std::string(AGEFORGE_SOURCE_DIR) + "/content/sprites", systems, error);
    };
    std::vector<std::string> errors;
    host = GameHost::Create(options, TestServices::Make().services, clock, errors);
    ASSERT_TRUE(host) << (errors.empty() ? "" : errors.front());
    ASSERT_TRUE(fontLoaded) << error;
    Frames(60);
  }
  void TearDown() override {
    host.reset();
    LocalizationLanguage::SetLanguageOverride(std::nullopt);
  }

  // One frame as the desktop program runs it: the window's events, then the scene (which draws).
  void Frame(bool present = true) {
    window->Pump(host->GetScene(), *systems.input);
    systems.render->SetViewportSize(window->Width(), window->Height());
    systems.input->SetScreenSize(window->Width(), window->Height());
    clock->Advance(kFrame);
    host->GetScene().Frame(kFrame);
    if (present) window->Present();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Draws one more frame and keeps its picture as `name`.png.
  engine::Bitmap Shot(const std::string& name) {
    Frame(false);
    engine::Bitmap image;
    EXPECT_TRUE(window->Backend().ReadPixels(image));
    std::string error;
    EXPECT_TRUE(engine::WritePng((dir / (name + ".png")).string(), image, error)) << error;
    window->Present();
    return image;
  }
  // Where a rectangle of the interface is drawn, in window pixels from the top-left.
  Box Where(const engine::RectTransform& rect) const {
    const engine::Canvas* canvas = rect.GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const engine::UiRect r = rect.CanvasRect();
    const int height = window->Height();
    return {static_cast<int>(r.min.x * scale), height - static_cast<int>(r.Max().y * scale),
            static_cast<int>(r.Max().x * scale), height - static_cast<int>(r.min.y * scale)};
  }
  // A left click at the centre of the rectangle, as the mouse sends it.
  void Click(const engine::RectTransform& rect) {
    const Box box = Where(rect);
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      PushMouse(type, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
      Frame();
    }
  }
  void PressEscape() {
    for (bool down : {true, false}) {
      PushKey(SDL_SCANCODE_ESCAPE, down);
      Frame();
    }
  }

  std::string lang;
  fs::path dir;
  std::unique_ptr<engine::DesktopWindow> window;
  engine::SpriteLibrary sprites;
  engine::WindowSystems systems;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(engine::SystemClock().NowTicks());
  std::unique_ptr<GameHost> host;
};

TEST_P(GameScreenPanelsRender, TheSettingsButtonItsPanelTheToastAndTheExitDialogAreDrawn) {
  SettingsPanel* panel = UIManager::THIS->settingsPanel.Get();
  ASSERT_NE(panel, nullptr);
  const engine::RectTransform& button = *panel->settingsButton->Owner().GetComponent<engine::RectTransform>();
  const engine::Bitmap plain = Shot("1-game");
  const Box gear = Where(button);
  EXPECT_GT(gear.x0, 540 / 2) << "the button sits in the top-right corner";
  EXPECT_LT(gear.y1, 960 / 3);
  EXPECT_GT(CountNear(plain, gear, glm::vec3(255.0f), 40.0f), 100) << "the white gear is drawn";
  EXPECT_GT(CountNear(plain, gear, glm::vec3(40.0f, 35.0f, 45.0f), 40.0f), 100) << "on its dark disc";

  // A click on the button unfolds the panel beneath it.
  Click(button);
  Frames(30);
  ASSERT_TRUE(panel->IsOpen());
  const engine::Bitmap open = Shot("2-settings-open");
  const Box rows = Where(*panel->mask.Get());
  EXPECT_GT(rows.y1 - rows.y0, 150) << "unfolded";
  EXPECT_LT(Luminance(Mean(open, rows)), Luminance(Mean(plain, rows)) * 0.7f) << "the panel covers the world";
  const Box label = Where(*panel->sound.label->Owner().GetComponent<engine::RectTransform>());
  EXPECT_GT(CountNear(open, label, glm::vec3(250.0f, 245.0f, 230.0f), 45.0f), 20) << "the setting's name is written";

  // Music off: the row's icon is struck through in red.
  Click(*panel->sound.button->Owner().GetComponent<engine::RectTransform>());
  Frames(5);
  EXPECT_FALSE(SettingsManager::CanSound());
  const engine::Bitmap muted = Shot("3-music-off");
  const Box icon = Where(*panel->sound.icon->Owner().GetComponent<engine::RectTransform>());
  EXPECT_GT(CountNear(muted, icon, glm::vec3(230.0f, 56.0f, 54.0f), 40.0f), 30) << "struck through";
  EXPECT_EQ(CountNear(open, icon, glm::vec3(230.0f, 56.0f, 54.0f), 40.0f), 0) << "not while on";

  // A toast reads in the lower third, over the world.
  Click(button);
  Frames(30);
  const std::string why = LocalizationLanguage::THIS().GetText("quyuwaidaoxia");
  Toast::Message(why, 3.0f);
  Frames(25);
  const engine::Bitmap toasted = Shot("4-toast");
  const Box line = Where(*Toast::THIS->box.Get());
  EXPECT_GT(line.y0, 960 / 2) << "below the hero";
  EXPECT_GT(line.x1 - line.x0, 150);
  EXPECT_LT(Luminance(Mean(toasted, line)), Luminance(Mean(plain, line)) * 0.6f) << "the dark box is drawn";
  EXPECT_GT(CountNear(toasted, line, glm::vec3(255.0f, 247.0f, 230.0f), 45.0f), 40) << "with its text";

  // Escape opens the exit dialog over a dimmed screen.
  PressEscape();
  Frames(5);
  ExitPanel* exit = ExitPanel::THIS;
  ASSERT_NE(exit, nullptr);
  ASSERT_TRUE(exit->Shown());
  const engine::Bitmap dialog = Shot("5-exit-dialog");
  const Box corner{0, 900, 60, 960};
  EXPECT_LT(Luminance(Mean(dialog, corner)), Luminance(Mean(plain, corner)) * 0.6f) << "the screen is dimmed";
  const Box quit = Where(*exit->btnQuit->Owner().GetComponent<engine::RectTransform>());
  const Box resume = Where(*exit->btnContinue->Owner().GetComponent<engine::RectTransform>());
  EXPECT_GT(CountNear(dialog, quit, glm::vec3(212.0f, 77.0f, 64.0f), 30.0f), 500) << "the red Quit button";
  EXPECT_GT(CountNear(dialog, resume, glm::vec3(77.0f, 176.0f, 79.0f), 30.0f), 500) << "the green Continue button";
  const Box title = Where(*exit->title->Owner().GetComponent<engine::RectTransform>());
  EXPECT_GT(CountNear(dialog, title, glm::vec3(255.0f, 242.0f, 217.0f), 45.0f), 40) << "the question is written";

  // Quit saves and ends the program.
  Click(*exit->btnQuit->Owner().GetComponent<engine::RectTransform>());
  EXPECT_TRUE(host->GetScene().QuitRequested());
  EXPECT_EQ(host->UnsavedProgress(), "") << "the program waits for the save's disk writes before it exits";
  EXPECT_TRUE(fs::exists(dir / "data" / "Save" / "Player.json"));
}

INSTANTIATE_TEST_SUITE_P(Languages, GameScreenPanelsRender, ::testing::Values("en", "zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

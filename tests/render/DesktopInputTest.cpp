#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/SdlEvents.h"

namespace engine {
namespace {

class BackCounter : public Component {
 public:
  int backs = 0;

 protected:
  bool OnBackKey() override {
    ++backs;
    return true;
  }
};

// The window's events reach the engine as the game expects them: window coordinates from the
// top-left become pixels from the bottom-left, a click lands on the button drawn there, a drag
// elsewhere steers, Escape is the Back key and closing the window asks to quit.
TEST(DesktopInput, WindowEventsBecomePointerKeyAndQuitInput) {
  std::string error;
  auto window = DesktopWindow::Open("ageforge input test", 540, 960, error, true);
  ASSERT_TRUE(window) << error;
  Scene scene;
  auto& input = scene.AddSystem<InputSystem>();
  scene.AddSystem<UiSystem>();
  auto& render = scene.AddSystem<RenderSystem>(window->Backend());
  render.SetViewportSize(window->Width(), window->Height());
  input.SetScreenSize(window->Width(), window->Height());

  GameObject& root = scene.CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().SetReferenceResolution({540, 960});
  // A button along the top of the screen: y from 860 to 960 in canvas units (y up).
  GameObject& b = scene.CreateObject("Button", &root);
  b.AddComponent<RectTransform>().Place({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
  b.AddComponent<Image>();
  int clicks = 0;
  b.AddComponent<Button>().AddListener([&] { ++clicks; });
  auto& back = scene.CreateObject("Back").AddComponent<BackCounter>();
  const float sx = static_cast<float>(window->Width()) / 540.0f;  // window units to pixels (1 unless HiDPI)

  auto frame = [&] {
    const bool running = window->Pump(scene, input);
    scene.Frame(1.0f / 60.0f);
    return running;
  };
  // Window y = 50 is near the top: on the button.
  PushMouse(SDL_MOUSEBUTTONDOWN, 270, 50);
  PushMouse(SDL_MOUSEBUTTONUP, 270, 50);
  ASSERT_TRUE(frame());
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(input.Joystick().Pressed());

  // Near the bottom: the game screen, so the press steers.
  PushMouse(SDL_MOUSEBUTTONDOWN, 270, 700);
  PushMouse(SDL_MOUSEMOTION, 270, 600);  // up the screen
  ASSERT_TRUE(frame());
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(input.Joystick().Pressed());
  EXPECT_NEAR(input.Joystick().Origin().y, (960.0f - 700.0f) * sx, 1.0f);
  EXPECT_GT(input.Joystick().Direction().y, 0.99f);
  PushMouse(SDL_MOUSEBUTTONUP, 270, 600);
  PushKey(SDL_SCANCODE_A, true);
  ASSERT_TRUE(frame());
  EXPECT_FALSE(input.Joystick().Pressed());
  EXPECT_LT(input.Joystick().Direction().x, -0.99f) << "A steers left";
  PushKey(SDL_SCANCODE_A, false);

  PushKey(SDL_SCANCODE_ESCAPE, true);
  PushKey(SDL_SCANCODE_ESCAPE, false);
  ASSERT_TRUE(frame());
  EXPECT_EQ(back.backs, 1);
  EXPECT_EQ(input.Joystick().Direction(), glm::vec2(0.0f));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(frame()) << "closing the window asks to quit";
}

}  // namespace
}  // namespace engine

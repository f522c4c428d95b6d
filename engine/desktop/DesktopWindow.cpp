/*
 * Opens a desktop window through SDL with an OpenGL 3.3 core context, and connects it to the
 * engine. Opening builds the video subsystem, window, context and renderer in that order, stamping
 * the time of each stage, and the destructor takes them down in reverse. Once open, pumping events
 * turns mouse, touch and keyboard input into engine calls, and presenting shows the finished
 * frame. The sizes read on opening and on each resize are shared by the screen layout and the
 * pointer conversion.
 */
#include "engine/desktop/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
const char* kNoDisplayHelp =
    "No display is available: run from a desktop session, or under a virtual display with "
    "`xvfb-run -a ./scripts/run`, or run headless with --headless (or use ageforge-sim).";
}  // namespace

// Returns null with `error` set on failure. `videoStarted` is called at most once: as soon as
// video is up when there is no `firstColour`, otherwise after the coloured frame is shown. A
// failure before its turn means it is not called at all, while without `firstColour` it may have
// run although opening fails later.
std::unique_ptr<DesktopWindow> DesktopWindow::Open(const std::string& title, int width, int height, std::string& error,
                                                   bool allowOffscreen, const std::function<void()>& videoStarted,
                                                   std::optional<glm::vec4> firstColour) {
  // Touch screens send touch events of their own; the mouse copies SDL would add are dropped.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // The advice is added only when neither display variable has a value; with one of them set,
    // SDL's own message stands alone.
    if ((!display || !*display) && (!wayland || !*wayland)) error += std::string(". ") + kNoDisplayHelp;
    return nullptr;
  }
  const auto videoUp = std::chrono::steady_clock::now();
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
  if (offscreen && !allowOffscreen) {
    // No window object exists yet to do this in its destructor, so the subsystems started above
    // are released by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = std::string("cannot open a window. ") + kNoDisplayHelp;
    return nullptr;
  }
  // Other threads wait for the first frame when there is one: the driver's start maps much
  // memory, and a thread faulting in pages of its own meanwhile slows it down.
  if (videoStarted && !firstColour) videoStarted();
  // These have to be set before the window is created, since SDL picks the window's pixel format
  // and the context version from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  // From here on an early return destroys this object, and its destructor releases whatever had
  // been made by then.
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  w->offscreen_ = offscreen;
  w->times_.videoUp = videoUp;
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->times_.windowMade = std::chrono::steady_clock::now();
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
            " (try LIBGL_ALWAYS_SOFTWARE=1 for the software renderer)";
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->times_.contextMade = std::chrono::steady_clock::now();
  if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);  // vsync when the driver allows it
  w->RefreshSize();
  // Needs the current context and the sizes just read. It puts a plain colour on screen before the
  // renderer is built, so the window has content during that set-up.
  if (firstColour) {
    glViewport(0, 0, w->width_, w->height_);
    glClearColor(firstColour->r, firstColour->g, firstColour->b, firstColour->a);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w->window_);
  }
  w->times_.firstShown = std::chrono::steady_clock::now();
  if (videoStarted && firstColour) videoStarted();
  w->backend_ = std::make_unique<GlRenderBackend>();
  if (!w->backend_->Ok()) {
    error = "OpenGL set-up failed: " + w->backend_->Error();
    return nullptr;
  }
  w->times_.rendererMade = std::chrono::steady_clock::now();
  return w;
}

// The renderer goes first, while the context that holds its GL objects still exists, then the
// context, then the window. The handles are checked because a failed Open destroys a half-built
// window. The last call balances the subsystem start in Open.
DesktopWindow::~DesktopWindow() {
  backend_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// On a high-density display the two sizes differ: a window of 800x600 units may have 1600x1200
// drawable pixels. If the window size is reported as zero, the drawable size stands in for it,
// making the pointer scale 1. No safe area is passed, so the whole window counts as safe.
void DesktopWindow::RefreshSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  if (windowWidth_ <= 0) windowWidth_ = width_;
  if (windowHeight_ <= 0) windowHeight_ = height_;
  Screen::Set(width_, height_);
}

// Drains the event queue. A quit request makes the result false, but events queued behind it are
// still delivered.
bool DesktopWindow::Pump(Scene& scene, InputSystem& input) {
  bool running = true;
  // Window coordinates run from the top-left in window units; the engine's from the bottom-left
  // in drawable pixels.
  auto toPixels = [&](float x, float y) {
    // With an 800x600 window and 1600x1200 drawable pixels both factors are 2, so a click at (100,
    // 50) becomes (200, 1200 - 100) = (200, 1100).
    const float sx = static_cast<float>(width_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(height_) / static_cast<float>(windowHeight_);
    return glm::vec2(x * sx, static_cast<float>(height_) - y * sy);
  };
  // SDL's finger ids are 64 bits wide; keeping the low 30 bits gives an int that is never
  // negative.
  auto fingerId = [](SDL_FingerID id) { return static_cast<int>(static_cast<unsigned long long>(id) & 0x3fffffff); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: running = false; break;
      case SDL_WINDOWEVENT:
        // Sizes are refreshed inside the loop, so pointer events later in the queue are converted
        // with the new ones.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) RefreshSize();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // A mouse event made from a touch is skipped, since the finger events already report that
        // touch. Buttons other than the left one are ignored.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.PushPointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Down : PointerInput::Kind::Up, PointerInput::kMouse,
                           toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.PushPointer({PointerInput::Kind::Move, PointerInput::kMouse,
                           toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const PointerInput::Kind kind = e.type == SDL_FINGERDOWN ? PointerInput::Kind::Down
                                        : e.type == SDL_FINGERUP ? PointerInput::Kind::Up
                                                                 : PointerInput::Kind::Move;
        // Finger positions arrive as fractions of the window from its top-left corner, so they
        // scale straight to drawable pixels without toPixels: (0.25, 0.25) on 1600x1200 becomes
        // (400, 900).
        const glm::vec2 p(e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_));
        input.PushPointer({kind, fingerId(e.tfinger.fingerId), p});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        // Scancodes name the physical key, so the W, A, S, D cluster keeps its place on any
        // keyboard layout.
        switch (e.key.keysym.scancode) {
          case SDL_SCANCODE_W:
          case SDL_SCANCODE_UP: input.SetKey(InputSystem::Key::Up, down); break;
          case SDL_SCANCODE_S:
          case SDL_SCANCODE_DOWN: input.SetKey(InputSystem::Key::Down, down); break;
          case SDL_SCANCODE_A:
          case SDL_SCANCODE_LEFT: input.SetKey(InputSystem::Key::Left, down); break;
          case SDL_SCANCODE_D:
          case SDL_SCANCODE_RIGHT: input.SetKey(InputSystem::Key::Right, down); break;
          case SDL_SCANCODE_ESCAPE:
            // Key repeats are left out, so holding Escape goes back once rather than many times.
            if (down && !e.key.repeat) scene.SendBackKey();
            break;
          default: break;
        }
        break;
      }
      default: break;
    }
  }
  return running;
}

// With vsync in force, the swap may wait for the display's refresh.
void DesktopWindow::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace engine

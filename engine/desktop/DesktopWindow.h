#pragma once
#include <chrono>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/desktop/GlRenderBackend.h"

struct SDL_Window;

namespace engine {

class Scene;
class InputSystem;

// The SDL2 window with its OpenGL 3.3 core context (vsync on) and the GL backend drawing into
// it. Turns the platform's events into the engine's: mouse and touch become pointer inputs,
// arrows and WASD steer the joystick, Escape is the Back key, closing the window or Ctrl+C asks
// to quit.
class DesktopWindow {
 public:
  /// Opens a resizable window of `width` × `height` pixels; null with `error` set (including what
  /// to do when there is no display) on failure. Without a display SDL can still draw off screen;
  /// that is accepted only when `allowOffscreen` (screenshots, tests), since a player would see
  /// nothing. `videoStarted` is called once SDL's video is up, before the window and its GL
  /// context are made (most of the time Open takes): work for other threads starts there, since
  /// starting the video may spawn a process (the session bus), which is unsafe while other
  /// threads run. With `firstColour` the window shows that colour as soon as its context exists,
  /// before any shader is made (the first shader costs the driver's compiler start), so the player
  /// sees the first frame as early as the driver allows; `videoStarted` then comes after that
  /// frame, as a thread started before it slows the driver's start more than it gains.
  static std::unique_ptr<DesktopWindow> Open(const std::string& title, int width, int height, std::string& error,
                                             bool allowOffscreen = false,
                                             const std::function<void()>& videoStarted = {},
                                             std::optional<glm::vec4> firstColour = std::nullopt);
  /// When each step of Open ended, for the start-up report.
  struct OpenTimes {
    std::chrono::steady_clock::time_point videoUp;      ///< SDL's video started
    std::chrono::steady_clock::time_point windowMade;   ///< the window made (SDL loads the GL driver there)
    std::chrono::steady_clock::time_point contextMade;  ///< its GL context made
    std::chrono::steady_clock::time_point firstShown;   ///< the `firstColour` frame shown (or would have been)
    std::chrono::steady_clock::time_point rendererMade; ///< the backend and its interface shader made
  };
  const OpenTimes& Times() const { return times_; }
  /// True when drawing goes to no screen (SDL's offscreen driver).
  bool Offscreen() const { return offscreen_; }
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  GlRenderBackend& Backend() { return *backend_; }
  /// Drawable size in pixels (what the GL viewport covers).
  int Width() const { return width_; }
  int Height() const { return height_; }

  /// Hands the events since the last call to `input` (and the Back key to `scene`). False once
  /// the player asked to quit.
  bool Pump(Scene& scene, InputSystem& input);
  /// Shows the frame just drawn.
  void Present();

 private:
  DesktopWindow() = default;
  void RefreshSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderBackend> backend_;
  int width_ = 0, height_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;
  bool offscreen_ = false;
  OpenTimes times_;
};

}  // namespace engine

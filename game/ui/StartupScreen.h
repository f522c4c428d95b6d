#pragma once
// The loading screen's look in a scene of its own, drawn by the window before the game exists:
// the first frame a player sees is this, made as soon as the window is open (the game, its world
// and its font come later), and it stands in for the game's frames while the game's own loading
// screen is on its way. It has no saying: the text needs the font, which is still being read.
#include <memory>

#include "engine/Scene.h"

namespace engine {
class RenderBackend;
class RenderSystem;
}  // namespace engine

class StartupScreen {
 public:
  /// Draws through `backend`, which must outlive this.
  explicit StartupScreen(engine::RenderBackend& backend);
  StartupScreen(const StartupScreen&) = delete;
  StartupScreen& operator=(const StartupScreen&) = delete;

  /// Draws the look into the backend's frame of `width` × `height` pixels, over whatever it held;
  /// the caller presents it.
  void Draw(int width, int height);

 private:
  engine::Scene scene_;
  engine::RenderSystem* render_ = nullptr;
};

#pragma once
// The window's systems, added to whichever scene it shows (the game's, the showcase's, a test's):
// input first (it runs first in the input phase), the interface, then the renderer on the window's
// backend. The interface gets the window's font and the icons drawn from the sprite recipes.
#include <string>

#include "engine/Scene.h"

namespace engine {

class InputSystem;
class RenderBackend;
class RenderSystem;
class SpriteLibrary;
class UiSystem;

struct WindowSystems {
  InputSystem* input = nullptr;
  UiSystem* ui = nullptr;
  RenderSystem* render = nullptr;
};

/// Adds the three systems to `scene` and fills `out`. `sprites` (kept alive by the caller while the
/// scene draws) is loaded from `spritesFolder` and drawn with the interface's font. With `withFont`
/// the CJK font is loaded first; false (with the reason in `error`) when it cannot be.
bool AddWindowSystems(Scene& scene, RenderBackend& backend, bool withFont, SpriteLibrary& sprites,
                      const std::string& spritesFolder, WindowSystems& out, std::string& error);

}  // namespace engine

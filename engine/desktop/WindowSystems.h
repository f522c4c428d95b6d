#pragma once
// The window's systems, added to whichever scene it shows (the game's, the showcase's, a test's):
// input first (it runs first in the input phase), the interface, then the renderer on the window's
// backend. The interface gets the window's font and the icons drawn from the sprite recipes.
#include <memory>
#include <string>

#include "engine/Scene.h"

namespace engine {

class Font;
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

/// The interface's font and icons, made before the systems exist and on any thread (the desktop
/// program makes them while its window opens): the CJK font, and `sprites` loaded from
/// `spritesFolder` and drawn with it. `font` is null when no font was found (`error` says why).
struct WindowContent {
  std::shared_ptr<Font> font;
  std::string error;
};
WindowContent LoadWindowContent(SpriteLibrary& sprites, const std::string& spritesFolder);

/// Adds the three systems to `scene` with the font and icons of LoadWindowContent; false (with
/// its reason in `error`) when that found no font.
bool AddWindowSystems(Scene& scene, RenderBackend& backend, WindowContent content, SpriteLibrary& sprites,
                      WindowSystems& out, std::string& error);

/// Adds the three systems to `scene` and fills `out`. `sprites` (kept alive by the caller while the
/// scene draws) is loaded from `spritesFolder` and drawn with the interface's font. With `withFont`
/// the CJK font is loaded first; false (with the reason in `error`) when it cannot be.
bool AddWindowSystems(Scene& scene, RenderBackend& backend, bool withFont, SpriteLibrary& sprites,
                      const std::string& spritesFolder, WindowSystems& out, std::string& error);

}  // namespace engine

/*
 * Joins a window's font and sprite icons to the systems of a scene. With a font, the sprites are
 * loaded and built first and the systems added afterwards; without one, the systems come first
 * because the interface's own default font draws the sprites.
 */
#include "engine/desktop/WindowSystems.h"

#include "engine/desktop/TtfGlyphRasterizer.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
void AddSystems(Scene& scene, RenderBackend& backend, WindowSystems& out) {
  out.input = &scene.AddSystem<InputSystem>();
  out.ui = &scene.AddSystem<UiSystem>();
  out.render = &scene.AddSystem<RenderSystem>(backend);
}
}  // namespace

WindowContent LoadWindowContent(SpriteLibrary& sprites, const std::string& spritesFolder) {
  WindowContent content;
  content.font = LoadCjkFont(content.error);
  // Without a font the sprites stay unloaded and unbuilt, and the caller gets the reason in
  // `content.error`.
  if (!content.font) return content;
  sprites.LoadDirectory(spritesFolder);
  sprites.Build(content.font.get());
  return content;
}

bool AddWindowSystems(Scene& scene, RenderBackend& backend, WindowContent content, SpriteLibrary& sprites,
                      WindowSystems& out, std::string& error) {
  // Runs before the font check, so even on a false return the scene holds the systems and `out` is
  // filled.
  AddSystems(scene, backend, out);
  if (!content.font) {
    error = std::move(content.error);
    return false;
  }
  out.ui->SetDefaultFont(std::move(content.font));
  // Nothing is built here, so `sprites` must be the library already passed to LoadWindowContent.
  out.ui->RegisterIcons(sprites);
  return true;
}

bool AddWindowSystems(Scene& scene, RenderBackend& backend, bool withFont, SpriteLibrary& sprites,
                      const std::string& spritesFolder, WindowSystems& out, std::string& error) {
  if (withFont) return AddWindowSystems(scene, backend, LoadWindowContent(sprites, spritesFolder), sprites, out, error);
  AddSystems(scene, backend, out);
  sprites.LoadDirectory(spritesFolder);
  // Needs `out.ui`, which AddSystems has just set.
  sprites.Build(&out.ui->DefaultFont());
  out.ui->RegisterIcons(sprites);
  return true;
}

}  // namespace engine

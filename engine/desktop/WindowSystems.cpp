#include "engine/desktop/WindowSystems.h"

#include "engine/desktop/TtfGlyphRasterizer.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool AddWindowSystems(Scene& scene, RenderBackend& backend, bool withFont, SpriteLibrary& sprites,
                      const std::string& spritesFolder, WindowSystems& out, std::string& error) {
  out.input = &scene.AddSystem<InputSystem>();
  out.ui = &scene.AddSystem<UiSystem>();
  out.render = &scene.AddSystem<RenderSystem>(backend);
  if (withFont) {
    auto font = LoadCjkFont(error);
    if (!font) return false;
    out.ui->SetDefaultFont(std::move(font));
  }
  sprites.LoadDirectory(spritesFolder);
  sprites.Build(&out.ui->DefaultFont());
  out.ui->RegisterIcons(sprites);
  return true;
}

}  // namespace engine

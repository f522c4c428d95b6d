/*
 * Renders the showcase scene in a real window, reads the pixels back and compares them with what
 * the engine's own camera and text layout predict. The frame first goes through a PNG round trip,
 * then models are sampled at their projected positions. Text is checked last by blanking both
 * titles, drawing again and comparing the two frames, so anything else that moved between them
 * would count as stray pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/PngWriter.h"
#include "engine/desktop/ShowcaseScene.h"
#include "engine/desktop/TtfGlyphRasterizer.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Window pixels (rows from the top) of every glyph box the text's layout produces.
std::vector<glm::ivec4> GlyphBoxes(Text& text, int height) {
  const float scale = text.Rect()->GetCanvas()->ScaleFactor();
  const glm::mat4 m = text.Rect()->CanvasMatrix();
  std::vector<glm::ivec4> boxes;
  for (const LaidGlyph& g : text.Layout(scale).glyphs) {
    // The matrix takes the glyph corner to canvas units and the scale factor takes those to
    // pixels, still with y counted from the bottom.
    const glm::vec2 lo = glm::vec2(m * glm::vec4(g.rect.min, 0, 1)) * scale;
    const glm::vec2 hi = glm::vec2(m * glm::vec4(g.rect.Max(), 0, 1)) * scale;
    // Stored as left, top, right, bottom. Flipping y swaps the corners: with height 960, a glyph
    // from y 100 to 130 covers rows 830 to 860.
    boxes.push_back({static_cast<int>(lo.x), height - static_cast<int>(hi.y), static_cast<int>(hi.x), height - static_cast<int>(lo.y)});
  }
  return boxes;
}

TEST(ShowcaseRender, DrawsModelsAndBothLanguagesWhereTheLayoutPutsThem) {
  std::string error;
  // Under Xvfb (scripts/test) or any display; without one SDL may still draw off screen.
  auto window = DesktopWindow::Open("ageforge render test", 540, 960, error, true);
  ASSERT_TRUE(window) << error;
  auto font = LoadCjkFont(error);
  ASSERT_TRUE(font) << error;

  Scene scene;
  auto& input = scene.AddSystem<InputSystem>();
  auto& ui = scene.AddSystem<UiSystem>();
  auto& render = scene.AddSystem<RenderSystem>(window->Backend());
  ui.SetDefaultFont(font);
  SpriteLibrary sprites;
  ASSERT_TRUE(sprites.LoadDirectory(std::string(AGEFORGE_SOURCE_DIR) + "/content/sprites"));
  sprites.Build(font.get());
  ui.RegisterIcons(sprites);
  ModelLibrary models;
  ASSERT_TRUE(models.LoadDirectory(std::string(AGEFORGE_SOURCE_DIR) + "/content/models"));
  ShowcaseScene showcase;
  BuildShowcaseScene(scene, models, showcase);
  ASSERT_GE(showcase.models.size(), 10u);

  const int w = window->Width(), h = window->Height();
  render.SetViewportSize(w, h);
  for (int i = 0; i < 3; ++i) {
    window->Pump(scene, input);
    scene.Frame(1.0f / 60.0f);
  }
  Bitmap frame;
  ASSERT_TRUE(window->Backend().ReadPixels(frame));
  ASSERT_EQ(frame.Width(), w);

  const std::filesystem::path out = std::filesystem::path(AGEFORGE_BINARY_DIR) / "render" / "showcase.png";
  std::filesystem::create_directories(out.parent_path());
  ASSERT_TRUE(WritePng(out.string(), frame, error)) << error;
  Bitmap back;
  ASSERT_TRUE(ReadPng(out.string(), back, error)) << error;
  EXPECT_EQ(back.Width(), w);
  EXPECT_EQ(back.At(w / 2, h / 2), frame.At(w / 2, h / 2));

  // Not blank: many colours, and the models differ from the ground they stand on.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < h; y += 4)
    for (int x = 0; x < w; x += 4) {
      const glm::u8vec4 p = frame.At(x, y);
      // Dropping three bits leaves 32 levels per channel, so slight shading differences mostly
      // fall together and 60 distinct values need real variety.
      colours.insert(static_cast<std::uint32_t>(p.r >> 3) << 10 | static_cast<std::uint32_t>(p.g >> 3) << 5 | (p.b >> 3));
    }
  EXPECT_GT(colours.size(), 60u);
  const Camera* camera = showcase.camera->GetComponent<Camera>();
  int modelPixels = 0;
  for (GameObject* m : showcase.models) {
    // Aims 0.6 above the model's origin, to hit its body and not the ground at its feet.
    const glm::vec3 s = camera->WorldToScreenPoint(m->GetTransform().Position() + glm::vec3(0, 0.6f, 0));
    // Points behind the camera or outside the picture are skipped, which also keeps the pixel
    // lookup in range.
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= static_cast<float>(w) || s.y >= static_cast<float>(h)) continue;
    // Screen points count y from the bottom and bitmap rows from the top, so y 0 reads row h - 1.
    const glm::u8vec4 p = frame.At(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
    const glm::vec3 grass(0.48f, 0.68f, 0.32f), sand(0.82f, 0.72f, 0.5f);
    const glm::vec3 c = glm::vec3(p) / 255.0f;
    // A model coloured like either ground is not counted, and neither is one off screen, so the
    // check below asks for six although at least ten exist.
    if (glm::length(c - grass) > 0.12f && glm::length(c - sand) > 0.12f) ++modelPixels;
  }
  EXPECT_GE(modelPixels, 6) << "models drawn where the camera projects them";

  // Text: drawn again without the titles, the frame changes inside the layout's glyph boxes (and
  // their outlines) and nowhere else.
  const auto zh = GlyphBoxes(*showcase.chinese, h), en = GlyphBoxes(*showcase.english, h);
  ASSERT_GT(zh.size(), 8u);
  ASSERT_GT(en.size(), 20u);
  showcase.chinese->SetText("");
  showcase.english->SetText("");
  window->Pump(scene, input);
  scene.Frame(1.0f / 60.0f);
  Bitmap without;
  ASSERT_TRUE(window->Backend().ReadPixels(without));
  const int margin = 6;  // outline width and antialiasing, in pixels
  auto changed = [&](int x, int y) {
    // Distance over all channels on the 0 to 255 scale: a shift of 14 in each of red, green and
    // blue gives about 24.2 and counts, while 13 in each does not.
    return glm::length(glm::vec4(frame.At(x, y)) - glm::vec4(without.At(x, y))) > 24.0f;
  };
  auto inBoxes = [&](int x, int y) {
    for (const auto* list : {&zh, &en})
      for (const auto& b : *list)
        if (x >= b.x - margin && x <= b.z + margin && y >= b.y - margin && y <= b.w + margin) return true;
    return false;
  };
  int stray = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (changed(x, y) && !inBoxes(x, y)) ++stray;
  EXPECT_EQ(stray, 0) << "text pixels outside the laid-out glyphs";
  for (const auto* list : {&zh, &en}) {
    int inked = 0;
    for (const auto& b : *list) {
      int n = 0;
      // Unlike the stray check, this scans the bare box without the margin, so ink in the
      // surrounding margin alone does not count for a glyph.
      for (int y = b.y; y <= b.w; ++y)
        for (int x = b.x; x <= b.z; ++x) n += changed(x, y) ? 1 : 0;
      if (n > 0) ++inked;
    }
    // One changed pixel is enough for a box, but a laid-out glyph with no ink at all would fail
    // the test.
    EXPECT_EQ(inked, static_cast<int>(list->size())) << (list == &zh ? "Chinese" : "English") << ": every glyph is drawn in its box";
  }
}

}  // namespace
}  // namespace engine

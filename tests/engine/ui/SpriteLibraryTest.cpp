/*
 * Loads sprite recipes from JSON, draws them and checks single pixels, borders and error messages.
 * Loading only parses: Build draws the textures, and until then Find returns null. A bad recipe
 * makes the load return false and adds a message to Errors, while the good ones beside it stay
 * usable. The last test runs the same steps on the recipes in the content directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {
namespace {

TEST(SpriteLibrary, DrawsShapesInTheirBoxesAndGlyphsFromTheFont) {
  SpriteLibrary lib;
  // The streamed message is evaluated only on failure, so front() is not called on an empty error
  // list.
  ASSERT_TRUE(lib.LoadText(R"({"sprites": {
      "dot": {"size": [32, 32], "parts": [{"shape": "disc", "color": "#ff0000"}]},
      "half": {"size": [20, 10], "border": 4, "parts": [{"shape": "box", "color": "#00ff00", "box": [0.5, 0, 0.5, 1]}]},
      "turned": {"size": [40, 40], "parts": [{"shape": "box", "color": "#ffffff", "box": [0, 0.45, 1, 0.1], "rotation": 90}]},
      "letter": {"size": [32, 32], "parts": [{"shape": "box", "color": "#0000ff"}, {"shape": "glyph", "text": "A", "color": "#ffffff"}]}
    }})",
                          "icons.json"))
      << lib.Errors().front();
  EXPECT_EQ(lib.Find("dot"), nullptr) << "nothing is drawn before Build";
  // Draws glyphs as plain blocks, so the test needs no font file.
  Font font(std::make_unique<BoxGlyphRasterizer>());
  lib.Build(&font);

  const Bitmap& dot = *lib.Find("dot")->texture;
  EXPECT_EQ(dot.At(16, 16), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(dot.At(0, 0).a, 0) << "outside the disc";
  EXPECT_GT(dot.At(16, 0).a, 0) << "the edge is antialiased, not cut";
  EXPECT_LT(dot.At(16, 0).a, 255);

  // The box is x, y, width, height as fractions of the sprite: 0.5 of 20 pixels puts the fill at x
  // = 10 to 20.
  const Sprite& half = *lib.Find("half");
  EXPECT_EQ(half.texture->At(15, 5), glm::u8vec4(0, 255, 0, 255)) << "right half";
  EXPECT_EQ(half.texture->At(4, 5).a, 0);
  EXPECT_EQ(half.border, glm::vec4(4.0f)) << "a sliced sprite keeps its border";

  // A horizontal bar turned a quarter: now a vertical bar through the centre.
  const Bitmap& turned = *lib.Find("turned")->texture;
  // Unturned, the bar covers rows 18 to 22; turned 90° it covers those columns, so the two probes
  // would swap results if the rotation were ignored.
  EXPECT_EQ(turned.At(20, 2).a, 255);
  EXPECT_EQ(turned.At(2, 20).a, 0);

  // The glyph (a box-font block) is drawn over the background inside the sprite.
  const Bitmap& letter = *lib.Find("letter")->texture;
  // Counts pure white pixels, since the background is blue and the glyph's exact place is not
  // being tested.
  int white = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) white += letter.At(x, y) == glm::u8vec4(255) ? 1 : 0;
  EXPECT_GT(white, 100);
  lib.Build(nullptr);
  // Looked up again, because letter refers to the texture from before this Build.
  EXPECT_EQ(lib.Find("letter")->texture->At(16, 16), glm::u8vec4(0, 0, 255, 255)) << "without a font only the glyph is left out";
}

TEST(SpriteLibrary, BadRecipesAreNamedAndSkipped) {
  struct Case {
    const char* recipe;
    const char* error;
  };
  // error is a part of the expected message, and only the first case also checks the file name in
  // front. Its size of 2 is below the minimum of 4.
  const Case cases[] = {
      {R"({"size": [2, 2], "parts": [{"shape": "disc"}]})", "icons.json: sprites.x.size: expected [width, height] in pixels, 4 to 512"},
      {R"({"parts": [{"shape": "star"}]})", "sprites.x.parts[0].shape: expected one of disc"},
      {R"({"parts": [{"shape": "disc", "color": "red-ish"}]})", "sprites.x.parts[0].color: expected"},
      {R"({"parts": [{"shape": "glyph"}]})", "sprites.x.parts[0]: a glyph needs its text"},
      {R"({"parts": [{"shape": "box", "box": [0, 0, 1]}]})", "sprites.x.parts[0].box: expected [x, y, width, height]"},
      {R"({"parts": []})", "sprites.x.parts: expected a non-empty list"},
      {R"({"parts": [{"shape": "box"}], "scale": 2})", "sprites.x.scale: unknown field"},
  };
  for (const Case& c : cases) {
    SpriteLibrary lib;
    // The case's recipe becomes sprite x, next to a valid sprite ok in the same text.
    EXPECT_FALSE(lib.LoadText(std::string(R"({"sprites": {"x": )") + c.recipe + R"(, "ok": {"parts": [{"shape": "disc"}]}}})",
                              "icons.json"));
    // An assertion that stops the test, because the next line reads front().
    ASSERT_FALSE(lib.Errors().empty());
    EXPECT_NE(lib.Errors().front().find(c.error), std::string::npos) << lib.Errors().front();
    // Needed even for the null check on x to mean anything, as nothing can be found before Build.
    lib.Build(nullptr);
    EXPECT_EQ(lib.Find("x"), nullptr);
    EXPECT_NE(lib.Find("ok"), nullptr) << "the good recipes of the file still load";
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(SpriteLibrary, ShippedRecipesLoadAndDrawTheIconsTextUses) {
  SpriteLibrary lib;
  // AGEFORGE_SOURCE_DIR must be defined by the build as a string, the root above content/sprites.
  ASSERT_TRUE(lib.LoadDirectory(std::string(AGEFORGE_SOURCE_DIR) + "/content/sprites"));
  Font font(std::make_unique<BoxGlyphRasterizer>());
  lib.Build(&font);
  for (const char* name : {"coin", "gem", "heart", "star", "up", "age", "ad", "clock", "resource1", "resource4", "resource10", "panel", "button"}) {
    const Sprite* s = lib.Find(name);
    // Stops at the first missing sprite and names it, since s is dereferenced below.
    ASSERT_NE(s, nullptr) << name;
    int ink = 0;
    for (int y = 0; y < s->texture->Height(); ++y)
      for (int x = 0; x < s->texture->Width(); ++x) ink += s->texture->At(x, y).a > 0 ? 1 : 0;
    // At least an eighth of the pixels must have some alpha: for a 32 × 32 sprite, more than 128
    // of 1024. This catches recipes that load but draw almost nothing.
    EXPECT_GT(ink, s->texture->Width() * s->texture->Height() / 8) << name << " is drawn";
  }
  EXPECT_GT(lib.Find("panel")->border.x, 0.0f) << "panels stretch without blurring their corners";
}

}  // namespace
}  // namespace engine

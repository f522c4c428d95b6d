#include <gtest/gtest.h>

#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// The box font: Latin glyphs advance half the size, CJK the full size, a space a quarter; the
// line height is 1.2 × the size.
struct TextFixture : ::testing::Test {
  Font font{std::make_unique<BoxGlyphRasterizer>()};
  TextStyle style;
  TextFixture() {
    style.size = 20.0f;
    style.alignment = TextAnchor::UpperLeft;
  }
  TextLayoutResult Lay(const std::string& text, glm::vec2 box = {1000, 100}, const IconLookup& icons = {}) {
    return LayoutText(font, text, style, box, 1.0f, icons);
  }
  static std::string Line(const TextLayoutResult& r, int line) {
    std::string s;
    for (const LaidGlyph& g : r.glyphs)
      if (g.line == line && !g.icon) s += g.codepoint < 0x80 ? static_cast<char>(g.codepoint) : '#';
    return s;
  }
};

TEST_F(TextFixture, WrapsAtSpacesAndBetweenChineseCharacters) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;  // visible glyphs per line, CJK as '#'
  };
  const Case cases[] = {
      {"ab cd ef", 60, {"abcd", "ef"}},       // "ab cd" = 10+10+5+10+10 = 45 fits, "ef" does not
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},  // a word wider than the box is cut
      {"收集木材", 45, {"##", "##"}},         // CJK breaks anywhere
      {"ab收集", 45, {"ab#", "#"}},
      {"one\ntwo", 1000, {"one", "two"}},
      {"", 100, {""}},
  };
  for (const Case& c : cases) {
    const TextLayoutResult r = Lay(c.text, {c.width, 100});
    ASSERT_EQ(r.lineCount, static_cast<int>(c.lines.size())) << c.text;
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(Line(r, static_cast<int>(i)), c.lines[i]) << c.text;
    EXPECT_LE(r.size.x, std::max(c.width, 1.0f)) << c.text;
  }
}

TEST_F(TextFixture, AlignmentPlacesTheBlockInTheBox) {
  // "ab" is 20 wide and one 24-high line in a 100 × 100 box.
  struct Case {
    TextAnchor anchor;
    float left, lineTop;
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 100},   {TextAnchor::MiddleCenter, 40, 62},
                        {TextAnchor::LowerRight, 80, 24},  {TextAnchor::UpperRight, 80, 100}};
  for (const Case& c : cases) {
    style.alignment = c.anchor;
    const TextLayoutResult r = Lay("ab", {100, 100});
    ASSERT_EQ(r.glyphs.size(), 2u);
    // The box glyph starts one pixel in and sits on the baseline, which is 2 + 16 below the line top.
    EXPECT_FLOAT_EQ(r.glyphs[0].rect.min.x, c.left + 1) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(r.glyphs[0].rect.min.y, c.lineTop - 2 - 16) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextFixture, ColourTagsAndIconsAreReadAndBadTagsShownAsTyped) {
  Sprite coin = Sprite::Disc(8);
  const IconLookup icons = [&](std::string_view name) { return name == "coin" ? &coin : nullptr; };
  style.color = {1, 1, 1, 0.5f};
  const TextLayoutResult r = Lay("a<color=#ff0000>b</color>c<icon=coin><icon=gem><color=bad>", {1000, 100}, icons);
  ASSERT_GE(r.glyphs.size(), 4u);
  EXPECT_EQ(r.glyphs[0].color, glm::vec4(1, 1, 1, 0.5f));
  EXPECT_EQ(r.glyphs[1].color, glm::vec4(1, 0, 0, 0.5f)) << "tag colour, text alpha";
  EXPECT_EQ(r.glyphs[2].color, glm::vec4(1, 1, 1, 0.5f)) << "closed again";
  ASSERT_NE(r.glyphs[3].icon, nullptr);
  EXPECT_FLOAT_EQ(r.glyphs[3].rect.size.y, 20.0f) << "icons span ascent and descent";
  EXPECT_EQ(Line(r, 0), "abc<icon=gem><color=bad>");
  style.richText = false;
  EXPECT_EQ(Line(Lay("<color=red>x</color>"), 0), "<color=red>x</color>");
}

TEST(Utf8, MalformedSequencesBecomeReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xe6\x94\xb6"), std::u32string(U"a\u6536"));
  EXPECT_EQ(DecodeUtf8("\xe6\x94"), std::u32string(U"\uFFFD\uFFFD")) << "truncated at the end";
  EXPECT_EQ(DecodeUtf8("\xff" "b"), std::u32string(U"\uFFFDb"));
  EXPECT_EQ(DecodeUtf8("\xed\xa0\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD")) << "surrogates are not characters";
}

TEST(FontAtlas, StartsOverWhenFullAndKeepsServingGlyphs) {
  Font font(std::make_unique<BoxGlyphRasterizer>(), 64);
  // 30-pixel CJK boxes: 28 × 21 each, two fit on a 64-pixel shelf and two shelves fit.
  for (char32_t c = 0x4E00; c < 0x4E00 + 5; ++c) EXPECT_TRUE(font.GetGlyph(c, 30).visible);
  EXPECT_EQ(font.AtlasResets(), 1);
  EXPECT_FALSE(font.GetGlyph(0x4E00, 200).visible) << "larger than the atlas: advances, draws nothing";
  EXPECT_FLOAT_EQ(font.GetGlyph(0x4E00, 200).advance, 200.0f);
}

}  // namespace
}  // namespace engine

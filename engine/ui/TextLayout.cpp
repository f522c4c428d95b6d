/*
 * Turns marked-up UTF-8 text into positioned glyph and icon rectangles in three passes. The first
 * resolves tags and makes a list of items with colour and advance, the second cuts that list into
 * lines, and the third places each line by the alignment. Widths are fixed in the first pass, so
 * the later ones work on plain numbers. Results are in canvas units with y up, while glyphs are
 * requested from the font in whole pixels.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/ui/Utf8.h"

namespace engine {

namespace {
struct Item {
  char32_t cp = 0;
  const Sprite* icon = nullptr;
  glm::vec4 color{1.0f};
  float advance = 0.0f;
};

// Starts at the CJK blocks and takes in everything above them, except the replacement character
// U+FFFD.
bool IsWide(char32_t cp) { return cp >= 0x2E80 && cp != 0xFFFD; }
bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Any character beyond ASCII gives an empty string, which matches no tag, so the text is kept as
// written.
std::string ToAscii(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c > 0x7F) return {};
    out.push_back(static_cast<char>(c));
  }
  return out;
}
}  // namespace

// Leaves out untouched on failure. Three digits are scaled by 15, so "#f80" gives 1, 0.533 and 0;
// with six digits the alpha is 1.
bool ParseHtmlColor(std::string_view t, glm::vec4& out) {
  static constexpr std::pair<std::string_view, glm::vec4> kNames[] = {
      {"white", {1, 1, 1, 1}},          {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"cyan", {0, 1, 1, 1}},           {"magenta", {1, 0, 1, 1}}};
  for (const auto& [name, c] : kNames)
    if (t == name) return out = c, true;
  if (t.empty() || t[0] != '#') return false;
  t.remove_prefix(1);
  std::vector<int> d;
  for (char c : t) {
    if (Hex(c) < 0) return false;
    d.push_back(Hex(c));
  }
  if (d.size() == 3) {
    out = {d[0] / 15.0f, d[1] / 15.0f, d[2] / 15.0f, 1.0f};
    return true;
  }
  if (d.size() != 6 && d.size() != 8) return false;
  for (std::size_t i = 0; i < 4; ++i)
    out[static_cast<int>(i)] = 2 * i < d.size() ? static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f : 1.0f;
  return true;
}

TextLayoutResult LayoutText(Font& font, std::string_view text, const TextStyle& style, const glm::vec2& box,
                            float pixelsPerUnit, const IconLookup& icons) {
  TextLayoutResult result;
  const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  // A size of 14 at 1.5 pixels per unit asks the font for 21 pixels, and unit scales its measures
  // back by 1/1.5.
  const int px = std::max(1, static_cast<int>(std::lround(style.size * ppu)));
  const float unit = 1.0f / ppu;
  const FontMetrics m = font.Metrics(px);
  const float ascent = m.ascent * unit, descent = m.descent * unit;

  // Tokens with their colours; tags that do not parse stay as text.
  const std::u32string s = DecodeUtf8(text);
  std::vector<Item> items;
  // A stack for nested colour tags. The style's colour at the bottom is never popped, so back() is
  // valid throughout, and a surplus closing tag stays as text.
  std::vector<glm::vec4> colours{style.color};
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (style.richText && s[i] == U'<') {
      const std::size_t close = s.find(U'>', i);
      if (close != std::u32string::npos) {
        const std::string tag = ToAscii(s.substr(i + 1, close - i - 1));
        glm::vec4 c;
        if (tag.rfind("color=", 0) == 0 && ParseHtmlColor(tag.substr(6), c)) {
          // The style's alpha is multiplied in so that fading a label also fades its coloured
          // parts.
          colours.push_back(glm::vec4(glm::vec3(c), c.a * style.color.a));
          i = close;
          continue;
        }
        if (tag == "/color" && colours.size() > 1) {
          colours.pop_back();
          i = close;
          continue;
        }
        if (tag.rfind("icon=", 0) == 0 && icons) {
          if (const Sprite* icon = icons(tag.substr(5)); icon && icon->Valid()) {
            const glm::vec2 ps = icon->PixelSize();
            // An icon is as tall as ascent plus descent and keeps its proportions: 32 by 16 pixels
            // at a height of 20 becomes 40 wide.
            items.push_back({0, icon, colours.back(), (ascent + descent) * ps.x / ps.y});
            i = close;
            continue;
          }
        }
      }
    }
    Item item;
    item.cp = s[i];
    item.color = colours.back();
    if (s[i] != U'\n') item.advance = font.GetGlyph(s[i], px).advance * unit;
    items.push_back(item);
  }

  // Greedy line breaking: at spaces and on either side of a CJK character; a word wider than the
  // box is cut where it overflows.
  struct Line {
    std::size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  const bool wrap = style.wrap && box.x > 0.0f;
  std::size_t begin = 0, lastBreak = 0;
  float width = 0.0f;
  // Spaces at the end of a line do not count, as they would push centred and right-aligned text to
  // the left.
  auto trimmedWidth = [&](std::size_t b, std::size_t e) {
    while (e > b && !items[e - 1].icon && IsSpace(items[e - 1].cp)) --e;
    float w = 0.0f;
    for (std::size_t k = b; k < e; ++k) w += items[k].advance;
    return std::make_pair(e, w);
  };
  // Closes the line at end and starts the next one at next, passing over leading spaces when
  // wrapping. Callers must set i back to begin, since items after the break have to be measured
  // again.
  auto endLine = [&](std::size_t end, std::size_t next) {
    const auto [e, w] = trimmedWidth(begin, end);
    lines.push_back({begin, e, w});
    begin = next;
    while (begin < items.size() && !items[begin].icon && IsSpace(items[begin].cp) && wrap) ++begin;
    lastBreak = begin;
    width = 0.0f;
  };
  for (std::size_t i = begin; i < items.size();) {
    const Item& it = items[i];
    if (!it.icon && it.cp == U'\n') {
      endLine(i, i + 1);
      i = begin;
      continue;
    }
    if (!it.icon && IsWide(it.cp) && i > begin) lastBreak = i;
    const bool space = !it.icon && IsSpace(it.cp);
    // Spaces may hang over the edge. Requiring i > begin puts at least one item on each line, so
    // the loop advances even in a very narrow box.
    if (wrap && !space && i > begin && width + it.advance > box.x + 1e-3f) {
      // With advances of 10 and a box of 45, "aa bbb" overflows at the second b; the last break is
      // after the space, so the line becomes "aa" and "bbb" starts the next.
      const std::size_t at = lastBreak > begin ? lastBreak : i;
      endLine(at, at);
      i = begin;
      continue;
    }
    width += it.advance;
    ++i;
    if (space || (!it.icon && IsWide(it.cp))) lastBreak = i;
  }
  // Empty text still yields one line and thus a height.
  if (begin < items.size() || lines.empty()) endLine(items.size(), items.size());

  const float lineHeight = m.lineHeight * unit * style.lineSpacing;
  const float total = lineHeight * static_cast<float>(lines.size());
  const int a = static_cast<int>(style.alignment);
  const int row = a / 3, col = a % 3;
  // The alignment's number is read as three rows of three columns. In the middle row, a box of 100
  // and a text of 40 give a top of 70, leaving 30 above and below.
  const float top = row == 0 ? box.y : row == 1 ? (box.y + total) * 0.5f : total;
  const float halfLeading = (lineHeight - (ascent + descent)) * 0.5f;
  result.lineCount = static_cast<int>(lines.size());
  result.size.y = total;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    result.size.x = std::max(result.size.x, line.width);
    const float baseline = top - halfLeading - ascent - lineHeight * static_cast<float>(li);
    float pen = col == 0 ? 0.0f : col == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const Item& it = items[k];
      if (it.icon) {
        // An icon spans from the descent line up to the ascent, so it lines up with the text
        // beside it.
        result.glyphs.push_back({{{pen, baseline - descent}, {it.advance, ascent + descent}}, it.icon->Uv(), it.color, it.icon, 0,
                                 static_cast<int>(li)});
      } else {
        const Font::Glyph& g = font.GetGlyph(it.cp, px);
        // Glyphs with nothing to draw add no rectangle, but their advance still moves the pen.
        if (g.visible)
          result.glyphs.push_back({{{pen + g.x0 * unit, baseline + g.y0 * unit}, {(g.x1 - g.x0) * unit, (g.y1 - g.y0) * unit}},
                                   g.uv, it.color, nullptr, it.cp, static_cast<int>(li)});
      }
      pen += it.advance;
    }
  }
  return result;
}

}  // namespace engine

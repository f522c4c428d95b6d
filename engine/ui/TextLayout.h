#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
  /// Font size in canvas units.
  float size = 36.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Breaks lines at spaces (and between CJK characters) to fit the box's width.
  bool wrap = true;
  /// Multiplies the font's line height.
  float lineSpacing = 1.0f;
  /// Reads <color=#rrggbb[aa]>…</color> and <icon=name> tags; off shows tags as typed.
  bool richText = true;
  glm::vec4 color{1.0f};
};

// One placed glyph or inline icon, in the box's space (origin at its bottom-left, y up).
struct LaidGlyph {
  UiRect rect;
  glm::vec4 uv{0.0f};
  glm::vec4 color{1.0f};
  /// Set for an inline icon (drawn from its sprite instead of the font atlas).
  const Sprite* icon = nullptr;
  char32_t codepoint = 0;
  int line = 0;
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  /// Width of the widest line and height of all lines, in canvas units.
  glm::vec2 size{0.0f};
  int lineCount = 0;
};

/// Finds an inline icon by name (null when unknown: the tag is then shown as typed).
using IconLookup = std::function<const Sprite*(std::string_view name)>;

/// Lays out UTF-8 `text` in a box of `box` canvas units. `pixelsPerUnit` picks the raster size
/// (window pixels per canvas unit), so measurement and drawing agree at any window size.
TextLayoutResult LayoutText(Font& font, std::string_view text, const TextStyle& style, const glm::vec2& box,
                            float pixelsPerUnit = 1.0f, const IconLookup& icons = {});

/// Parses "#rgb", "#rrggbb", "#rrggbbaa" or a basic colour name; false when it is neither.
bool ParseHtmlColor(std::string_view text, glm::vec4& out);

}  // namespace engine

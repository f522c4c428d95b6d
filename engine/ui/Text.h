#pragma once
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A label: UTF-8 text laid out in the rectangle (alignment, wrapping, colour tags, inline icons
// registered with the UI system), optionally outlined. Without a font of its own it uses the UI
// system's default font. Texts do not catch pointers unless made raycast targets.
class Text : public Graphic {
 public:
  Text();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::shared_ptr<Font>& GetFont() const { return font_; }
  void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
  TextStyle& Style() { return style_; }
  const TextStyle& Style() const { return style_; }
  void SetFontSize(float size) { style_.size = size; }
  void SetAlignment(TextAnchor alignment) { style_.alignment = alignment; }

  /// An outline of `distance` canvas units in `colour` drawn under the glyphs.
  void SetOutline(bool enabled, const glm::vec4& colour = glm::vec4(0, 0, 0, 1), float distance = 2.0f);
  bool HasOutline() const { return outline_; }

  /// Lays out the text in the current rectangle (what is drawn; tests read glyph positions).
  TextLayoutResult Layout(float pixelsPerUnit = 1.0f);
  /// Size the text needs when wrapped to `width` (unlimited when width <= 0).
  glm::vec2 PreferredSize(float width = 0.0f, float pixelsPerUnit = 1.0f);

  void Populate(UiGeometry& out, float pixelsPerUnit) override;

 private:
  Font& ResolveFont();
  IconLookup Icons() const;

  std::string text_;
  std::shared_ptr<Font> font_;
  TextStyle style_;
  bool outline_ = false;
  glm::vec4 outlineColor_{0, 0, 0, 1};
  float outlineDistance_ = 2.0f;
};

}  // namespace engine

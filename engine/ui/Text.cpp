/*
 * Draws a label by laying out its text in the element's rectangle and emitting one quad for each
 * laid-out glyph or icon. Layout and PreferredSize share the font and icon lookup, so measuring
 * and drawing agree. The layout is computed afresh on each call.
 */
#include "engine/ui/Text.h"

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Text::Text() { raycastTarget_ = false; }

void Text::SetOutline(bool enabled, const glm::vec4& colour, float distance) {
  outline_ = enabled;
  outlineColor_ = colour;
  outlineDistance_ = distance;
}

Font& Text::ResolveFont() {
  if (font_) return *font_;
  if (auto* ui = GetScene().GetSystem<UiSystem>()) return ui->DefaultFont();
  // Shared by all texts that have neither their own font nor a UI system, and kept until the
  // program ends.
  static Font fallback(std::make_unique<BoxGlyphRasterizer>());
  return fallback;
}

IconLookup Text::Icons() const {
  UiSystem* ui = GetScene().GetSystem<UiSystem>();
  if (!ui) return {};
  // The lookup holds a plain pointer, so it must not outlive the UI system.
  return [ui](std::string_view name) { return ui->FindIcon(name); };
}

TextLayoutResult Text::Layout(float pixelsPerUnit) {
  const RectTransform* rect = Rect();
  const glm::vec2 box = rect ? rect->Size() : glm::vec2(0.0f);
  TextStyle style = style_;
  style.color = color_;
  return LayoutText(ResolveFont(), text_, style, box, pixelsPerUnit, Icons());
}

glm::vec2 Text::PreferredSize(float width, float pixelsPerUnit) {
  TextStyle style = style_;
  // With no width to wrap to, only newlines break lines.
  style.wrap = style.wrap && width > 0.0f;
  style.alignment = TextAnchor::UpperLeft;
  return LayoutText(ResolveFont(), text_, style, glm::vec2(width, 0.0f), pixelsPerUnit, Icons()).size;
}

void Text::Populate(UiGeometry& out, float pixelsPerUnit) {
  if (text_.empty()) return;
  Font& font = ResolveFont();
  const TextLayoutResult layout = Layout(pixelsPerUnit);
  const std::shared_ptr<const Bitmap> atlas = font.Atlas();
  if (outline_ && outlineColor_.a > 0.0f) {
    const float d = outlineDistance_;
    // The diagonals use 0.7071, so all eight copies lie at the same distance.
    static constexpr float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f}, {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
    for (const auto& dir : kDirs)
      for (const LaidGlyph& g : layout.glyphs) {
        if (g.icon) continue;
        const glm::vec2 o(dir[0] * d, dir[1] * d);
        // Multiplying by the glyph's alpha makes the outline fade with its text.
        out.Quad(atlas, g.rect.min + o, g.rect.Max() + o, g.uv, glm::vec4(glm::vec3(outlineColor_), outlineColor_.a * g.color.a));
      }
  }
  // Comes after the outline so that glyphs cover it. Icons keep their own colours and take only
  // the alpha.
  for (const LaidGlyph& g : layout.glyphs) {
    if (g.icon)
      out.Quad(g.icon->texture, g.rect.min, g.rect.Max(), g.uv, glm::vec4(1.0f, 1.0f, 1.0f, g.color.a));
    else
      out.Quad(atlas, g.rect.min, g.rect.Max(), g.uv, g.color);
  }
}

}  // namespace engine

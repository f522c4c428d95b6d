/*
 * Rasterises glyphs on demand and serves them from one shared atlas. GetGlyph looks in the cache
 * by code point and pixel size; on a miss it rasterises, asks Pack for a free spot, copies the
 * coverage in and stores the quad with its texture coordinates. The cache, the atlas and the shelf
 * cursor describe the same contents, so they are reset together.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool IsWide(char32_t cp) { return cp >= 0x2E80; }
}  // namespace

float BoxGlyphRasterizer::Advance(char32_t cp, int px) {
  if (cp == U' ') return static_cast<float>(px) * 0.25f;
  return IsWide(cp) ? static_cast<float>(px) : static_cast<float>(px) * 0.5f;
}

bool BoxGlyphRasterizer::Rasterize(char32_t cp, int px, GlyphImage& out) {
  out = GlyphImage{};
  out.advance = Advance(cp, px);
  // Blanks succeed with an empty image, so the font stores an invisible glyph that still advances
  // instead of drawing the replacement box.
  if (cp == U' ' || cp == U'\t') return true;
  // A box one pixel in from the advance on each side, from the baseline to 70 % of the size.
  out.width = std::max(1, static_cast<int>(out.advance) - 2);
  // At 20 pixels a narrow glyph advances 10, so its box is 8 wide and 14 high.
  out.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(px) * 0.7f)));
  out.bearingX = 1;
  out.bearingY = out.height;
  out.alpha.assign(static_cast<std::size_t>(out.width * out.height), 255);
  return true;
}

FontMetrics BoxGlyphRasterizer::Metrics(int px) {
  return {static_cast<float>(px) * 0.8f, static_cast<float>(px) * 0.2f, static_cast<float>(px) * 1.2f};
}

Font::Font(std::unique_ptr<GlyphRasterizer> rasterizer, int atlasSize)
    : rasterizer_(std::move(rasterizer)), atlas_(std::make_shared<Bitmap>(atlasSize, atlasSize)) {
  // A solid white texel at (0, 0) lets untextured quads share the atlas's batch if they want to.
  atlas_->Set(0, 0, glm::u8vec4(255));
}

FontMetrics Font::Metrics(int pixelSize) {
  auto it = metrics_.find(pixelSize);
  if (it == metrics_.end()) it = metrics_.emplace(pixelSize, rasterizer_->Metrics(pixelSize)).first;
  return it->second;
}

// Fills shelves from left to right, each as high as its tallest glyph, with a one-texel gap
// between neighbours. In a 16-texel atlas, two 6 × 8 glyphs land at x 1 and 8; a third would need
// a shelf at y 10, where 10 + 8 + 1 exceeds 16, so it fails. A failed call may already have moved
// the cursor to the new shelf.
bool Font::Pack(int w, int h, int& x, int& y) {
  const int size = atlas_->Width();
  if (w + 2 > size || h + 2 > size) return false;
  if (shelfX_ + w + 1 > size) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > atlas_->Height()) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// Bypasses the atlas and the cache: each call rasterises again and returns a new bitmap.
std::shared_ptr<Bitmap> Font::GlyphBitmap(char32_t cp, int pixelSize) {
  GlyphImage image;
  if (!rasterizer_->Rasterize(cp, std::clamp(pixelSize, 1, 512), image) || image.width <= 0 || image.height <= 0 ||
      image.alpha.size() < static_cast<std::size_t>(image.width * image.height))
    return nullptr;
  auto bitmap = std::make_shared<Bitmap>(image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      bitmap->Set(x, y, glm::u8vec4(255, 255, 255, image.alpha[static_cast<std::size_t>(y * image.width + x)]));
  return bitmap;
}

// The reference points into the cache and lasts until a reset clears it, so copy the glyph if it
// is needed after another call.
const Font::Glyph& Font::GetGlyph(char32_t cp, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  const auto key = std::make_pair(cp, pixelSize);
  if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  GlyphImage image;
  if (!rasterizer_->Rasterize(cp, pixelSize, image)) {
    // A hollow box where the typeface has no glyph, so a missing character is visible.
    BoxGlyphRasterizer box;
    // The replacement code point counts as wide, so the box advances the full pixel size; clearing
    // its interior leaves a one-pixel outline.
    box.Rasterize(U'\uFFFD', pixelSize, image);
    for (int y = 1; y + 1 < image.height; ++y)
      for (int x = 1; x + 1 < image.width; ++x) image.alpha[static_cast<std::size_t>(y * image.width + x)] = 0;
  }
  Glyph g;
  g.advance = image.advance;
  if (image.width > 0 && image.height > 0 && image.alpha.size() >= static_cast<std::size_t>(image.width * image.height)) {
    int x = 0, y = 0;
    // Tested before packing, so an oversized glyph does not wipe the atlas in vain. It is cached
    // as invisible but keeps its advance.
    if (image.width + 2 > atlas_->Width() || image.height + 2 > atlas_->Height()) return glyphs_[key] = g;  // never fits
    if (!Pack(image.width, image.height, x, y)) {
      // Full: start over. Glyphs handed out before stay valid in size but their texels are gone
      // until they are asked for again, which the next frame does.
      glyphs_.clear();
      atlas_->Resize(atlas_->Width(), atlas_->Height());
      atlas_->Set(0, 0, glm::u8vec4(255));
      shelfX_ = shelfY_ = 1;
      shelfHeight_ = 0;
      ++resets_;
      if (!Pack(image.width, image.height, x, y)) return glyphs_[key] = g;
    }
    std::uint8_t* data = atlas_->MutableData();
    const int stride = atlas_->Width();
    for (int row = 0; row < image.height; ++row)
      for (int col = 0; col < image.width; ++col) {
        std::uint8_t* p = data + 4 * ((y + row) * stride + x + col);
        // Colour stays white and only alpha carries the shape, so multiplying by a text colour
        // tints the glyph.
        p[0] = p[1] = p[2] = 255;
        p[3] = image.alpha[static_cast<std::size_t>(row * image.width + col)];
      }
    const float size = static_cast<float>(atlas_->Width());
    g.x0 = static_cast<float>(image.bearingX);
    g.x1 = g.x0 + static_cast<float>(image.width);
    g.y1 = static_cast<float>(image.bearingY);
    // With a top bearing of 10 and a height of 14 the quad spans -4 to 10, reaching below the
    // baseline.
    g.y0 = g.y1 - static_cast<float>(image.height);
    // Image rows run downwards while the quad's y runs up, so the lower edge takes the larger v.
    // Dividing both axes by the width relies on the atlas being square.
    g.uv = {static_cast<float>(x) / size, static_cast<float>(y + image.height) / size, static_cast<float>(x + image.width) / size,
            static_cast<float>(y) / size};
    g.visible = true;
  }
  return glyphs_[key] = g;
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

// One glyph as a rasteriser draws it: an alpha coverage image and where it sits on the baseline.
struct GlyphImage {
  int width = 0;
  int height = 0;
  /// From the pen position to the image's left edge, and from the baseline up to its top edge.
  int bearingX = 0;
  int bearingY = 0;
  float advance = 0.0f;
  /// width × height coverage values, rows from the top.
  std::vector<std::uint8_t> alpha;
};

struct FontMetrics {
  float ascent = 0.0f;   ///< above the baseline
  float descent = 0.0f;  ///< below the baseline (positive)
  float lineHeight = 0.0f;
};

// Draws glyphs of one typeface at a pixel size: the desktop build reads a font file, headless
// builds use BoxGlyphRasterizer.
class GlyphRasterizer {
 public:
  virtual ~GlyphRasterizer() = default;
  /// False when the typeface has no such glyph (the font then draws its replacement box).
  virtual bool Rasterize(char32_t codepoint, int pixelSize, GlyphImage& out) = 0;
  virtual FontMetrics Metrics(int pixelSize) = 0;
  virtual std::string Name() const = 0;
};

// A fixed-metric stand-in for a typeface, for tests and headless runs: every glyph is a filled
// box; Latin glyphs advance half the size, CJK and other wide glyphs the full size, a space
// advances a quarter. Layout computed with it is exact and needs no font file.
class BoxGlyphRasterizer : public GlyphRasterizer {
 public:
  bool Rasterize(char32_t codepoint, int pixelSize, GlyphImage& out) override;
  FontMetrics Metrics(int pixelSize) override;
  std::string Name() const override { return "box"; }
  static float Advance(char32_t codepoint, int pixelSize);
};

// A typeface with its glyph atlas: glyphs are rasterised on first use at each pixel size and
// packed into one texture that the UI draws from. When the atlas fills up it is cleared and
// refilled with what is asked for next.
class Font {
 public:
  struct Glyph {
    /// Quad relative to the pen on the baseline, in pixels (y up).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    glm::vec4 uv{0.0f};
    float advance = 0.0f;
    bool visible = false;
  };

  explicit Font(std::unique_ptr<GlyphRasterizer> rasterizer, int atlasSize = 1024);

  const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
  FontMetrics Metrics(int pixelSize);
  const std::shared_ptr<Bitmap>& Atlas() const { return atlas_; }
  /// One glyph drawn white into a bitmap of its own, for icons made from a font's symbols
  /// ("★", "♥"); null when the typeface has no such glyph or it has no ink.
  std::shared_ptr<Bitmap> GlyphBitmap(char32_t codepoint, int pixelSize);
  std::string Name() const { return rasterizer_->Name(); }
  /// Times the atlas was cleared because it was full.
  int AtlasResets() const { return resets_; }

 private:
  bool Pack(int w, int h, int& x, int& y);

  std::unique_ptr<GlyphRasterizer> rasterizer_;
  std::shared_ptr<Bitmap> atlas_;
  std::map<std::pair<char32_t, int>, Glyph> glyphs_;
  std::map<int, FontMetrics> metrics_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  int resets_ = 0;
};

}  // namespace engine

#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/ui/Font.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Glyphs of a font file drawn by SDL2_ttf (FreeType), one opened face per pixel size.
class TtfGlyphRasterizer : public GlyphRasterizer {
 public:
  /// Opens face `index` of the file (collections hold several); null with `error` set on failure.
  static std::unique_ptr<TtfGlyphRasterizer> Open(const std::string& path, int index, std::string& error);
  ~TtfGlyphRasterizer() override;

  bool Rasterize(char32_t codepoint, int pixelSize, GlyphImage& out) override;
  FontMetrics Metrics(int pixelSize) override;
  std::string Name() const override { return path_; }

 private:
  TtfGlyphRasterizer(std::string path, int index) : path_(std::move(path)), index_(index) {}
  TTF_Font* Face(int pixelSize);

  std::string path_;
  int index_;
  std::map<int, TTF_Font*> faces_;
};

// Where the Chinese-capable typeface lives on this machine: $AGEFORGE_FONT when set, then the
// paths of the Debian packages fonts-noto-cjk and fonts-wqy-microhei, then what fontconfig
// matches for Simplified Chinese. Empty `path` when nothing was found; `searched` lists what was
// tried, for the error message.
struct CjkFontLocation {
  std::string path;
  int index = 0;
  std::string searched;
};
CjkFontLocation FindCjkFont();

/// Opens the CJK font for the UI, or null with a message that tells the player what to install.
std::shared_ptr<Font> LoadCjkFont(std::string& error);

}  // namespace engine

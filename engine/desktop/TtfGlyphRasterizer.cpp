/*
 * Supplies glyph bitmaps and metrics from a font file through SDL_ttf, and finds a Chinese font on
 * the system. LoadCjkFont ties it together: FindCjkFont picks a file and face index, Open checks
 * that it loads, and the resulting rasterizer is handed to a Font. Every glyph or metrics request
 * goes through Face, which keeps one open font per pixel size until the rasterizer is destroyed.
 */
#include "engine/desktop/TtfGlyphRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace engine {

std::unique_ptr<TtfGlyphRasterizer> TtfGlyphRasterizer::Open(const std::string& path, int index, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<TtfGlyphRasterizer> r(new TtfGlyphRasterizer(path, index));
  // Opening one size up front exposes a bad path or face index here, and that face stays cached.
  if (!r->Face(32)) {
    error = path + ": cannot open font: " + TTF_GetError();
    return nullptr;
  }
  return r;
}

// The font library must still be running at this point, as the faces are closed through it.
TtfGlyphRasterizer::~TtfGlyphRasterizer() {
  for (auto& [size, face] : faces_) TTF_CloseFont(face);
}

TTF_Font* TtfGlyphRasterizer::Face(int pixelSize) {
  // Clamped before the lookup, so requests for 600 and 512 share one face.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto it = faces_.find(pixelSize);
  if (it != faces_.end()) return it->second;
  TTF_Font* face = TTF_OpenFontIndex(path_.c_str(), pixelSize, index_);
  if (face) TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
  // Failures are not cached, so the next request tries the file again.
  if (face) faces_[pixelSize] = face;
  return face;
}

FontMetrics TtfGlyphRasterizer::Metrics(int pixelSize) {
  TTF_Font* face = Face(pixelSize);
  if (!face) return BoxGlyphRasterizer().Metrics(pixelSize);
  // SDL_ttf reports the descent as a negative number; it is negated here, so -8 becomes 8.
  return {static_cast<float>(TTF_FontAscent(face)), static_cast<float>(-TTF_FontDescent(face)),
          static_cast<float>(TTF_FontLineSkip(face))};
}

// False means the font cannot supply the glyph. True with an empty bitmap means there is nothing
// to draw but the advance still counts.
bool TtfGlyphRasterizer::Rasterize(char32_t cp, int pixelSize, GlyphImage& out) {
  out = GlyphImage{};
  TTF_Font* face = Face(pixelSize);
  if (!face || !TTF_GlyphIsProvided32(face, static_cast<Uint32>(cp))) return false;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(face, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
  out.advance = static_cast<float>(advance);
  if (cp == U' ' || cp == U'\t' || cp == 0x3000) return true;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
  if (!rendered) return true;  // an empty glyph still advances
  // RGBA32 fixes the byte order on every platform, so the alpha is the fourth byte of each pixel.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!s) return true;
  // The surface spans the face's full height with the baseline at the ascent; keep only the
  // rows and columns that have ink.
  const int w = s->w, h = s->h;
  // The bounds start inverted, so a surface without ink leaves x1 below x0 and the crop is
  // skipped.
  int x0 = w, x1 = -1, y0 = h, y1 = -1;
  SDL_LockSurface(s);
  const auto* px = static_cast<const std::uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (px[y * s->pitch + x * 4 + 3] > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 >= x0 && y1 >= y0) {
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    // With minx at -2 and ink from column 0 the bearing is -2; with a minx of 0 or more the ink's
    // column is the bearing itself.
    out.bearingX = x0 + std::min(minx, 0);
    // Height of the top ink row above the baseline: an ascent of 30 with ink from row 8 gives 22.
    out.bearingY = TTF_FontAscent(face) - y0;
    out.alpha.resize(static_cast<std::size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.alpha[static_cast<std::size_t>(y * out.width + x)] = px[(y0 + y) * s->pitch + (x0 + x) * 4 + 3];
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

// Tries the environment variable, then the known paths, then fontconfig, and stops at the first
// regular file. Each place is added to `searched` for the error message, and an empty path means
// that nothing was found.
CjkFontLocation FindCjkFont() {
  CjkFontLocation found;
  std::error_code ec;
  // The error_code overload keeps an unreadable path from throwing.
  auto exists = [&](const std::string& p) { return !p.empty() && std::filesystem::is_regular_file(p, ec); };
  if (const char* env = std::getenv("AGEFORGE_FONT"); env && *env) {
    found.searched += std::string("$AGEFORGE_FONT=") + env + "; ";
    if (exists(env)) {
      found.path = env;
      return found;
    }
  }
  // Face 2 of the Noto collection is the Simplified Chinese one.
  static const std::array<std::pair<const char*, int>, 5> kKnown = {{
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc", 2},
      {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
      {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0},
      {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 2},
  }};
  for (const auto& [path, index] : kKnown) {
    found.searched += std::string(path) + "; ";
    if (exists(path)) {
      found.path = path;
      found.index = index;
      return found;
    }
  }
  // A fixed command line: nothing from outside goes into it.
  found.searched += "fc-match :lang=zh-cn";
  if (FILE* pipe = popen("fc-match -f '%{file}\\n%{index}' ':lang=zh-cn' 2>/dev/null", "r")) {
    char buffer[1024] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    const std::string text(buffer, n);
    const std::size_t nl = text.find('\n');
    // The first line is the path and the second the face index, so "/x/NotoSansCJK.ttc", a newline
    // and "2" select face 2. Without a newline the whole text is the path and the index is 0.
    const std::string path = text.substr(0, nl);
    // fontconfig falls back to any font at all; only a CJK family is of use here.
    const bool cjk = path.find("CJK") != std::string::npos || path.find("wqy") != std::string::npos ||
                     path.find("Hei") != std::string::npos || path.find("Han") != std::string::npos;
    if (cjk && exists(path)) {
      found.path = path;
      found.index = nl == std::string::npos ? 0 : std::atoi(text.c_str() + nl + 1);
    }
  }
  return found;
}

std::shared_ptr<Font> LoadCjkFont(std::string& error) {
  const CjkFontLocation where = FindCjkFont();
  if (where.path.empty()) {
    error = "no Chinese font found (looked at " + where.searched +
            "). Install one with: sudo apt-get install fonts-noto-cjk (or fonts-wqy-microhei), "
            "or set AGEFORGE_FONT to a .ttf/.otf/.ttc file.";
    return nullptr;
  }
  auto rasterizer = TtfGlyphRasterizer::Open(where.path, where.index, error);
  if (!rasterizer) return nullptr;
  return std::make_shared<Font>(std::move(rasterizer), 2048);
}

}  // namespace engine

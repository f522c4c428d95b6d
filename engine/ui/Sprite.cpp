/*
 * Wraps bitmaps as sprites, maps their pixel regions to texture coordinates, and draws antialiased
 * discs, rings and rounded boxes. Each drawn shape fills a new square bitmap by measuring every
 * pixel centre's distance to the outline and turning it into alpha, then goes through Whole, which
 * sets the region and border.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Sprite Sprite::Whole(std::shared_ptr<const Bitmap> bitmap, const glm::vec4& border) {
  Sprite s;
  // Read the size before the move below empties the pointer; a null bitmap keeps the zero rect, so
  // Valid() is false.
  if (bitmap) s.rect = {0, 0, bitmap->Width(), bitmap->Height()};
  s.texture = std::move(bitmap);
  s.border = border;
  return s;
}

glm::vec4 Sprite::Uv() const {
  // Avoids dividing by zero; without a usable texture the full 0 to 1 range is returned.
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  // Bitmap rows run from the top, so the sprite's bottom edge is its larger v.
  return {static_cast<float>(rect.x) / w, static_cast<float>(rect.y + rect.w) / h, static_cast<float>(rect.x + rect.z) / w,
          static_cast<float>(rect.y) / h};
}

namespace {
// Coverage of a pixel by a shape given its signed distance (negative inside), antialiased over one pixel.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
}  // namespace

Sprite Sprite::Disc(int radius, glm::u8vec4 colour) {
  const int r = std::max(radius, 1), size = 2 * r;
  auto bitmap = std::make_shared<Bitmap>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(r), dy = static_cast<float>(y) + 0.5f - static_cast<float>(r);
      // Adding 0.5 puts the whole fade inside the rim, so the bitmap edge doesn't cut it: with r =
      // 8, a distance of 7.5 gives alpha 0.5 and 8 gives 0.
      const float a = Coverage(std::sqrt(dx * dx + dy * dy) - static_cast<float>(r) + 0.5f);
      bitmap->Set(x, y, glm::u8vec4(colour.r, colour.g, colour.b, static_cast<std::uint8_t>(a * static_cast<float>(colour.a) + 0.5f)));
    }
  return Whole(bitmap);
}

Sprite Sprite::Ring(int radius, int thickness, glm::u8vec4 colour) {
  const int r = std::max(radius, 1), size = 2 * r;
  // Limits the line to between 1 pixel and the radius; radius 32 and thickness 4 give a band from
  // 28 to 32.
  const float half = std::clamp(static_cast<float>(thickness), 1.0f, static_cast<float>(r)) * 0.5f;
  const float middle = static_cast<float>(r) - half;  // the line's centre, so it ends at the rim
  auto bitmap = std::make_shared<Bitmap>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(r), dy = static_cast<float>(y) + 0.5f - static_cast<float>(r);
      const float a = Coverage(std::abs(std::sqrt(dx * dx + dy * dy) - middle) - half + 0.5f);
      bitmap->Set(x, y, glm::u8vec4(colour.r, colour.g, colour.b, static_cast<std::uint8_t>(a * static_cast<float>(colour.a) + 0.5f)));
    }
  return Whole(bitmap);
}

Sprite Sprite::RoundedBox(int cornerRadius, glm::u8vec4 colour) {
  // The two extra pixels leave a flat 2 × 2 centre between the corners, which slicing can stretch.
  const int r = std::max(cornerRadius, 1), size = 2 * r + 2;
  auto bitmap = std::make_shared<Bitmap>(size, size);
  const float half = static_cast<float>(size) * 0.5f, inner = half - static_cast<float>(r);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Zero in the middle columns, so there only the vertical distance counts and the edges stay
      // straight.
      const float dx = std::max(std::abs(static_cast<float>(x) + 0.5f - half) - inner, 0.0f);
      const float dy = std::max(std::abs(static_cast<float>(y) + 0.5f - half) - inner, 0.0f);
      const float a = Coverage(std::sqrt(dx * dx + dy * dy) - static_cast<float>(r) + 0.5f);
      bitmap->Set(x, y, glm::u8vec4(colour.r, colour.g, colour.b, static_cast<std::uint8_t>(a * static_cast<float>(colour.a) + 0.5f)));
    }
  const float b = static_cast<float>(r);
  return Whole(bitmap, glm::vec4(b, b, b, b));
}

}  // namespace engine

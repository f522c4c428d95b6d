/*
 * Keeps RGBA8 pixels in one row-major byte array, with an id drawn from a process-wide counter and
 * a version that rises on writes, so a holder of a stale copy can tell. Blend reads through At and
 * writes through Set, sharing their bounds rules.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Atomic, so bitmaps constructed on different threads still get distinct ids.
std::uint64_t NextBitmapId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}
}  // namespace

Bitmap::Bitmap() : id_(NextBitmapId()) {}

Bitmap::Bitmap(int width, int height, glm::u8vec4 fill) : id_(NextBitmapId()) { Resize(width, height, fill); }

// Discards the old pixels; negative sizes become 0, giving an empty image.
void Bitmap::Resize(int width, int height, glm::u8vec4 fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
  ++version_;
}

glm::u8vec4 Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Bitmap::Set(int x, int y, glm::u8vec4 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Four bytes per pixel: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
  pixels_[i + 3] = c.a;
  ++version_;
}

void Bitmap::Blend(int x, int y, glm::vec4 colour, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
  // Nothing to draw, so the version stays put and no re-upload is provoked.
  if (a <= 0.0f) return;
  const glm::vec4 dst = glm::vec4(At(x, y)) / 255.0f;
  const float outA = a + dst.a * (1.0f - a);
  // Stored colour is not premultiplied, hence the division by outA. White at coverage 0.5 over
  // opaque black gives outA 1 and rgb 0.5, stored as 128 after the rounding 0.5 below.
  glm::vec3 rgb = outA > 0.0f ? (glm::vec3(colour) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA : glm::vec3(0.0f);
  const glm::vec4 out = glm::clamp(glm::vec4(rgb, outA), 0.0f, 1.0f) * 255.0f + 0.5f;
  Set(x, y, glm::u8vec4(out));
}

}  // namespace engine

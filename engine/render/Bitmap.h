#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// An RGBA8 image in memory, rows from the top: sprite atlases, glyph atlases and screenshots.
// A backend uploads it once per Version() and keys its texture by Id().
class Bitmap {
 public:
  Bitmap();
  Bitmap(int width, int height, glm::u8vec4 fill = glm::u8vec4(0));

  std::uint64_t Id() const { return id_; }
  /// Bumped by every change made through this class's setters.
  std::uint64_t Version() const { return version_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::uint8_t* Data() const { return pixels_.data(); }
  std::uint8_t* MutableData() {
    ++version_;
    return pixels_.data();
  }
  void Resize(int width, int height, glm::u8vec4 fill = glm::u8vec4(0));
  /// Outside the image reads as transparent black and writes are ignored.
  glm::u8vec4 At(int x, int y) const;
  void Set(int x, int y, glm::u8vec4 colour);
  /// Alpha-blends `colour` over the pixel with `coverage` in [0, 1].
  void Blend(int x, int y, glm::vec4 colour, float coverage);
  void MarkChanged() { ++version_; }

 private:
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine

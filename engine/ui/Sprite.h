#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Bitmap.h"

namespace engine {

// A region of a bitmap drawn by images and inline text icons. `rect` is in pixels of the
// texture (x, y from the top-left, width, height); `border` is the unstretched margin of a sliced
// sprite in pixels (left, bottom, right, top).
struct Sprite {
  std::shared_ptr<const Bitmap> texture;
  glm::ivec4 rect{0};
  glm::vec4 border{0.0f};

  /// The whole bitmap as a sprite.
  static Sprite Whole(std::shared_ptr<const Bitmap> bitmap, const glm::vec4& border = glm::vec4(0.0f));
  /// Texture coordinates of the region: (u0, v0) at the bottom-left corner, (u1, v1) at the top-right.
  glm::vec4 Uv() const;
  glm::vec2 PixelSize() const { return {rect.z, rect.w}; }
  bool Valid() const { return texture && rect.z > 0 && rect.w > 0; }

  /// Drawn shapes for panels and icons (white unless told): a disc, and a rounded box whose
  /// corners make a sliced border.
  static Sprite Disc(int radius, glm::u8vec4 colour = glm::u8vec4(255));
  /// A circle line `thickness` pixels wide just inside `radius`.
  static Sprite Ring(int radius, int thickness, glm::u8vec4 colour = glm::u8vec4(255));
  static Sprite RoundedBox(int cornerRadius, glm::u8vec4 colour = glm::u8vec4(255));
};

}  // namespace engine

/*
 * Builds the triangles of an image inside its rectangle. Populate rejects a missing or empty
 * rectangle, then emits a single quad, up to nine quads for a sliced sprite, or a partial shape
 * for a filled one. The helpers divide by the size, so they depend on that early check. Without a
 * valid sprite, a sliced image falls back to the single quad.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::Populate(UiGeometry& out, float pixelsPerUnit) {
  (void)pixelsPerUnit;
  const RectTransform* rect = Rect();
  if (!rect) return;
  const glm::vec2 size = rect->Size();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  if (type_ == Type::Sliced && sprite_.Valid()) {
    PopulateSliced(out, size);
  } else if (type_ == Type::Filled) {
    PopulateFilled(out, size);
  } else {
    out.Quad(sprite_.texture, {0, 0}, size, sprite_.Uv(), color_);
  }
}

void Image::PopulateSliced(UiGeometry& out, const glm::vec2& size) {
  const glm::vec4 uv = sprite_.Uv();
  const glm::vec2 px = sprite_.PixelSize();
  // Borders in canvas units, shrunk together when the rectangle is smaller than both borders.
  glm::vec4 b = sprite_.border * borderScale_;
  // Border components are left, bottom, right and top. Two borders of 30 in a width of 40 are
  // scaled by 40 / 60 to 20 each, which leaves no middle column.
  const float sx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
  const float sy = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
  b *= glm::vec4(sx, sy, sx, sy);
  const float xs[4] = {0.0f, b.x, size.x - b.z, size.x};
  const float ys[4] = {0.0f, b.y, size.y - b.w, size.y};
  // The texture is cut at the sprite's original border, so border scale and shrinking change the
  // drawn size but not which texels a corner shows.
  const float us[4] = {uv.x, uv.x + (uv.z - uv.x) * sprite_.border.x / px.x, uv.z - (uv.z - uv.x) * sprite_.border.z / px.x, uv.z};
  const float vs[4] = {uv.y, uv.y + (uv.w - uv.y) * sprite_.border.y / px.y, uv.w - (uv.w - uv.y) * sprite_.border.w / px.y, uv.w};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      out.Quad(sprite_.texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, color_);
    }
}

void Image::PopulateFilled(UiGeometry& out, const glm::vec2& size) {
  if (fillAmount_ <= 0.0f) return;
  const glm::vec4 uv = sprite_.Valid() ? sprite_.Uv() : glm::vec4(0, 0, 1, 1);
  // Maps a point of the rectangle to the texture, so a partial fill crops the sprite instead of
  // squeezing it.
  auto uvAt = [&](const glm::vec2& p) { return glm::vec2(uv.x, uv.y) + (glm::vec2(uv.z, uv.w) - glm::vec2(uv.x, uv.y)) * (p / size); };
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    glm::vec2 lo(0.0f), hi = size;
    // For a width of 200 and an amount of 0.25, origin 0 keeps 0 to 50 and any other origin keeps
    // 150 to 200.
    if (fillOrigin_ == 0) hi[axis] = size[axis] * fillAmount_;
    else lo[axis] = size[axis] * (1.0f - fillAmount_);
    const glm::vec2 a = uvAt(lo), b = uvAt(hi);
    out.Quad(sprite_.texture, lo, hi, {a.x, a.y, b.x, b.y}, color_);
    return;
  }
  // Radial: a fan from the centre through the rectangle's edge, with a vertex at every corner the
  // sweep passes so that each edge between two vertices is straight.
  const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = starts[std::clamp(fillOrigin_, 0, 3)];
  const float sweep = 360.0f * fillAmount_;
  const float dir = clockwise_ ? -1.0f : 1.0f;
  const glm::vec2 c = size * 0.5f;
  // Casts a ray from the centre and stops at whichever side it meets first. A direction almost
  // parallel to a side skips that side, which avoids dividing by nearly zero.
  auto edgePoint = [&](float degrees) {
    const float a = glm::radians(degrees);
    const glm::vec2 d(std::cos(a), std::sin(a));
    float t = 1e30f;
    if (std::abs(d.x) > 1e-6f) t = std::min(t, c.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-6f) t = std::min(t, c.y / std::abs(d.y));
    return c + d * t;
  };
  std::vector<float> offsets{0.0f};
  for (const glm::vec2 corner : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
    const float ca = glm::degrees(std::atan2(corner.y * c.y, corner.x * c.x));
    // Degrees swept from the start before this corner is reached; adding 720 keeps the argument of
    // fmod positive. In a square filled clockwise from the bottom, the lower-left corner at -135
    // gives 45 and the upper-left gives 135, so an amount of 0.25, a sweep of 90, passes only the
    // first and makes two triangles.
    const float rel = std::fmod((ca - start) * dir + 720.0f, 360.0f);
    if (rel > 0.0f && rel < sweep) offsets.push_back(rel);
  }
  offsets.push_back(sweep);
  std::sort(offsets.begin(), offsets.end());
  auto& v = out.For(sprite_.texture);
  const UiVertex centre{c, uvAt(c), color_};
  for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
    const glm::vec2 p0 = edgePoint(start + dir * offsets[i]), p1 = edgePoint(start + dir * offsets[i + 1]);
    v.insert(v.end(), {centre, UiVertex{p0, uvAt(p0), color_}, UiVertex{p1, uvAt(p1), color_}});
  }
}

}  // namespace engine

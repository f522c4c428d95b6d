/*
 * Scales a screen canvas so that its reference resolution matches the window, and sizes its
 * rectangle in canvas units.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Canvas::Rect() const { return Owner().GetComponent<RectTransform>(); }

void Canvas::FitToScreen(int width, int height) {
  if (!CoversScreen()) {
    scaleFactor_ = 1.0f;
    return;
  }
  const float w = static_cast<float>(width > 0 ? width : 1), h = static_cast<float>(height > 0 ? height : 1);
  const float logW = std::log2(w / reference_.x), logH = std::log2(h / reference_.y);
  // Blending logarithms takes a weighted geometric mean: ratios of 2 and 0.5 at match 0.5 give
  // logs 1 and -1, so the scale is 1.
  scaleFactor_ = std::exp2(logW + (logH - logW) * match_);
  if (RectTransform* rect = Rect()) rect->Place({0, 0}, {0, 0}, {0, 0}, {0, 0}, glm::vec2(w, h) / scaleFactor_);
}

}  // namespace engine

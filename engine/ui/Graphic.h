#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class RectTransform;
class Canvas;

// Something a canvas draws in its object's rectangle (images, texts). A graphic that is a
// raycast target catches pointer presses over its rectangle.
class Graphic : public Component {
 public:
  glm::vec4 Color() const { return color_; }
  void SetColor(const glm::vec4& colour) { color_ = colour; }
  /// Alpha of Color() alone (fades change it).
  void SetAlpha(float alpha) { color_.a = alpha; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  /// Colour multiplier owned by a button showing its state (not part of the authored colour).
  glm::vec4 Tint() const { return tint_; }
  void SetTint(const glm::vec4& tint) { tint_ = tint; }

  RectTransform* Rect() const;
  /// Appends this graphic's triangles in its rectangle's space. `pixelsPerUnit` is the window
  /// pixels per canvas unit, so text is rasterised at the size it appears.
  virtual void Populate(UiGeometry& out, float pixelsPerUnit) = 0;

 protected:
  glm::vec4 color_{1.0f};
  glm::vec4 tint_{1.0f};
  bool raycastTarget_ = true;
};

}  // namespace engine

#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

// Places a UI element inside its parent's rectangle. Anchors are fractions of the parent's
// rectangle (equal anchors pin a point, different ones stretch), the pivot is the fraction of this
// rectangle that sits at the anchored position, and sizeDelta is the size beyond the anchors'
// span. Units are canvas units with y pointing up. The object's local rotation and scale turn and
// scale the element about its pivot (what punch and pop animations change).
class RectTransform : public Component {
 public:
  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  glm::vec2 Pivot() const { return pivot_; }
  void SetPivot(const glm::vec2& pivot) { pivot_ = pivot; }
  glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(const glm::vec2& position) { anchoredPosition_ = position; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const glm::vec2& size) { sizeDelta_ = size; }
  /// Sets anchors, pivot, position and size at once (the usual way to place an element).
  void Place(const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec2& pivot, const glm::vec2& position,
             const glm::vec2& sizeDelta);
  /// Stretches over the whole parent, inset by `inset` on every side.
  void Stretch(float inset = 0.0f);
  /// Makes the size along one axis (0 = x, 1 = y) equal `size`, keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  /// The RectTransform of the parent object, or null at a root.
  RectTransform* ParentRect() const;
  /// The canvas this element belongs to (the nearest one up the hierarchy), or null.
  Canvas* GetCanvas() const;
  /// Size of the rectangle in canvas units (before scale).
  glm::vec2 Size() const;
  /// The rectangle in the parent's rectangle space (origin at the parent's bottom-left).
  UiRect LocalRect() const;
  /// Takes this element's own space ((0,0) = bottom-left of its rectangle) to canvas units. The
  /// root's pivot is the origin of canvas space for world canvases (the bottom-left for overlays).
  glm::mat4 CanvasMatrix() const;
  /// The canvas-space box around the transformed rectangle.
  UiRect CanvasRect() const;
  /// A canvas point in this element's own space.
  glm::vec2 CanvasToLocal(const glm::vec2& canvasPoint) const;
  bool ContainsCanvasPoint(const glm::vec2& canvasPoint) const;

 private:
  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};
};

}  // namespace engine

/*
 * Turns anchors, pivot, position and size delta into rectangles and matrices by walking up the
 * chain of parents. Size feeds LocalRect, LocalRect feeds CanvasMatrix, and the canvas-space
 * queries rest on that matrix. Nothing is cached, so a change to a parent shows in the next query,
 * at the cost of another walk to the root.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Place(const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec2& pivot,
                          const glm::vec2& position, const glm::vec2& sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  anchoredPosition_ = position;
  sizeDelta_ = sizeDelta;
}

// An inset of 10 gives a size delta of -20: in a parent 200 wide the element is 180 wide and,
// being centred, leaves 10 on each side.
void RectTransform::Stretch(float inset) { Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, glm::vec2(-2.0f * inset)); }

// Only the direct parent counts. A plain object in between makes the child a root for the maths
// here, although GetCanvas still finds a canvas further up.
RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->Owner().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
  for (Transform* t = &GetTransform(); t; t = t->Parent())
    if (auto* canvas = t->Owner().GetComponent<Canvas>()) return canvas;
  return nullptr;
}

glm::vec2 RectTransform::Size() const {
  const RectTransform* parent = ParentRect();
  const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
  // The clamp keeps an inset larger than the parent from giving a negative size.
  return glm::max((anchorMax_ - anchorMin_) * parentSize + sizeDelta_, glm::vec2(0.0f));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const RectTransform* parent = ParentRect();
  const float parentSize = parent ? parent->Size()[axis] : 0.0f;
  // Solves Size() for the delta: with a parent of 200 and anchors 0.25 and 0.75, a size of 120
  // needs 120 - 100 = 20. The result holds for the parent's current size only.
  sizeDelta_[axis] = size - (anchorMax_[axis] - anchorMin_[axis]) * parentSize;
}

UiRect RectTransform::LocalRect() const {
  const RectTransform* parent = ParentRect();
  const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
  const glm::vec2 size = Size();
  // Stretched anchors span a range, so the pivot also picks the point between them that the
  // position is measured from.
  const glm::vec2 anchor = (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_) * parentSize;
  return {anchor + anchoredPosition_ - pivot_ * size, size};
}

glm::mat4 RectTransform::CanvasMatrix() const {
  const RectTransform* parent = ParentRect();
  const UiRect rect = LocalRect();
  // A root (the canvas itself) defines canvas space: its own transform places the canvas in the
  // world (world canvases) or is the screen (overlays), so its rotation and scale are not applied
  // here, and canvas space stays a plane.
  if (!parent) return glm::translate(glm::mat4(1.0f), glm::vec3(rect.min, 0.0f));
  const glm::vec2 pivotPoint = rect.min + pivot_ * rect.size;
  const Transform& t = GetTransform();
  // Read the product from right to left: the pivot moves to the origin, the element is scaled and
  // turned there, then put at its place in the parent. Any other order would swing it about a
  // corner.
  glm::mat4 m = parent->CanvasMatrix();
  m = glm::translate(m, glm::vec3(pivotPoint, 0.0f));
  m *= glm::mat4_cast(t.LocalRotation());
  m = glm::scale(m, glm::vec3(t.LocalScale().x, t.LocalScale().y, 1.0f));
  return glm::translate(m, glm::vec3(-pivot_ * rect.size, 0.0f));
}

UiRect RectTransform::CanvasRect() const {
  const glm::mat4 m = CanvasMatrix();
  const glm::vec2 s = Size();
  glm::vec2 lo(1e30f), hi(-1e30f);
  // All four corners are needed, since after a rotation any of them can be the outermost.
  for (const glm::vec2 c : {glm::vec2(0, 0), glm::vec2(s.x, 0), glm::vec2(0, s.y), s}) {
    const glm::vec2 p = glm::vec2(m * glm::vec4(c, 0.0f, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

glm::vec2 RectTransform::CanvasToLocal(const glm::vec2& canvasPoint) const {
  const glm::mat4 inv = glm::inverse(CanvasMatrix());
  return glm::vec2(inv * glm::vec4(canvasPoint, 0.0f, 1.0f));
}

bool RectTransform::ContainsCanvasPoint(const glm::vec2& canvasPoint) const {
  const glm::vec2 s = Size();
  if (s.x <= 0.0f || s.y <= 0.0f) return false;
  return UiRect{{0, 0}, s}.Contains(CanvasToLocal(canvasPoint));
}

}  // namespace engine

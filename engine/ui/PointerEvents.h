#pragma once
#include <glm/glm.hpp>

#include "engine/Handle.h"

namespace engine {

class GameObject;

// What a pointer handler learns about the pointer. Positions are window pixels from the
// bottom-left; `canvasPosition` is the same point in the receiving canvas's units.
struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  glm::vec2 canvasPosition{0.0f};
  /// Canvas units of the receiving canvas per window pixel, to turn deltas into canvas units.
  float unitsPerPixel = 1.0f;
  bool dragging = false;
  /// The object the press went down on (the graphic that was hit), if it still exists.
  Handle<GameObject> pressed;
};

// Interfaces a component implements to receive pointer events. The UI system sends each event
// to the first component up the hierarchy from the graphic under the pointer that implements it.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  /// Sent to the object that received the press, wherever the pointer is released.
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  /// A press and release over the same handler, not taken over by a drag.
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  /// Sent once the pointer has moved past the drag threshold since the press.
  virtual void OnBeginDrag(const PointerEventData& e) { (void)e; }
  virtual void OnDrag(const PointerEventData& e) = 0;
  virtual void OnEndDrag(const PointerEventData& e) { (void)e; }
};

}  // namespace engine

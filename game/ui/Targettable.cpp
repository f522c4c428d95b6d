/*
 * Turns an object into a flight point, in window pixels for a rectangle on a canvas and in world
 * space otherwise, and caches each answer for when the handle comes back empty.
 */
#include "game/ui/Targettable.h"

#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

TargettableTransform::TargettableTransform(engine::GameObject& target) : _target(target.GetHandle()) {
  // Seeds the fallback, so an object gone before the first query still yields its starting point.
  last_ = GetPosition();
}

glm::vec3 TargettableTransform::GetPosition() const {
  engine::GameObject* object = _target.Get();
  if (!object) return last_;
  const engine::RectTransform* rect = object->GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (rect && canvas) {
    // The element's pivot in window pixels.
    const glm::vec2 pivot = rect->Size() * rect->Pivot();
    const glm::vec4 point = rect->CanvasMatrix() * glm::vec4(pivot, 0.0f, 1.0f);
    last_ = glm::vec3(glm::vec2(point) * canvas->ScaleFactor(), 0.0f);
  } else {
    last_ = object->GetTransform().Position();
  }
  return last_;
}

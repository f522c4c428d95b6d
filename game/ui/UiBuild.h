#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

// A new object under parent, laid out by a rect transform of its own: the first step of every
// piece of screen built in code.
inline engine::GameObject& UiChild(engine::GameObject& parent, const char* name) {
  engine::GameObject& child = parent.GetScene().CreateObject(name, &parent);
  child.AddComponent<engine::RectTransform>();
  return child;
}

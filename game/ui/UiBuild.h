#pragma once

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// A new object under parent, laid out by a rect transform of its own: the first step of every
// piece of screen built in code.
inline engine::GameObject& UiChild(engine::GameObject& parent, const char* name) {
  engine::GameObject& child = parent.CreateChild(name);
  child.AddComponent<engine::RectTransform>();
  return child;
}

// A screen canvas of its own under parent, drawn in `sortOrder` among the others. A canvas that
// does not block raycasts lets every tap through to the joystick (counters, toasts); one that does
// catches the taps its graphics are under (buttons, dialogs).
inline engine::Canvas& UiScreenCanvas(engine::GameObject& parent, const char* name, int sortOrder, bool blocksRaycasts) {
  engine::GameObject& object = UiChild(parent, name);
  engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
  canvas.SetSortOrder(sortOrder);
  object.AddComponent<engine::CanvasGroup>().blocksRaycasts = blocksRaycasts;
  return canvas;
}

// A rounded panel (sliced, so its corners keep their radius at any size) in `colour`.
inline engine::Image& UiPanel(engine::GameObject& object, const glm::vec4& colour, int cornerRadius = 24) {
  engine::Image& image = object.AddComponent<engine::Image>();
  image.SetSprite(engine::Sprite::RoundedBox(cornerRadius));
  image.SetType(engine::Image::Type::Sliced);
  image.SetColor(colour);
  return image;
}

// A label that does not catch taps (the panel or button under it does).
inline engine::Text& UiLabel(engine::GameObject& object, float size, engine::TextAnchor alignment,
                             const glm::vec4& colour = glm::vec4(1.0f)) {
  engine::Text& text = object.AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetAlignment(alignment);
  text.SetColor(colour);
  text.SetRaycastTarget(false);
  return text;
}

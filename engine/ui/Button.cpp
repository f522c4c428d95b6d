/*
 * Turns pointer events into listener calls and a state colour on a graphic. The down, up, enter
 * and exit handlers keep the pressed and hovered flags, CurrentState reduces them to one state,
 * and ApplyTint pushes its colour. LateUpdate pushes again, so a change of interactability shows
 * without a pointer event.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const {
  if (!interactable_) return false;
  // The walk starts at the button's own object, and one blocking group is enough: an interactable
  // group nested below it cannot re-enable the button.
  for (Transform* t = &GetTransform(); t; t = t->Parent())
    if (const auto* group = t->Owner().GetComponent<CanvasGroup>(); group && !group->interactable) return false;
  return true;
}

void Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // A listener may add or remove listeners (or disable the button); run the ones present now.
  const auto listeners = listeners_;
  for (const auto& listener : listeners)
    if (listener) listener();
}

Button::State Button::CurrentState() const {
  // The order is the priority: disabled hides a press, and a press hides hovering.
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

glm::vec4 Button::StateTint() const {
  switch (CurrentState()) {
    case State::Highlighted: return colors.highlighted;
    case State::Pressed: return colors.pressed;
    case State::Disabled: return colors.disabled;
    case State::Normal: break;
  }
  return colors.normal;
}

Graphic* Button::Target() const { return target_ ? target_ : Owner().GetComponent<Graphic>(); }

void Button::ApplyTint() {
  if (Graphic* g = Target()) g->SetTint(StateTint());
}

void Button::OnPointerDown(const PointerEventData&) {
  // A press begun while disabled is not remembered, so enabling the button mid-press does not show
  // it pressed.
  pressed_ = IsInteractable();
  ApplyTint();
}
void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}
void Button::OnPointerClick(const PointerEventData&) { Click(); }
void Button::OnPointerEnter(const PointerEventData&) {
  hovered_ = true;
  ApplyTint();
}
void Button::OnPointerExit(const PointerEventData&) {
  hovered_ = false;
  ApplyTint();
}

void Button::OnDisable() {
  pressed_ = false;
  hovered_ = false;
  ApplyTint();
}

}  // namespace engine

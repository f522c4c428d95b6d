/*
 * Draws the virtual stick as two discs that are shown, placed and sized anew each frame from the
 * input system's joystick. Build creates the objects once, hidden; from then on LateUpdate alone
 * decides whether they show, and it needs a canvas somewhere above the display to convert window
 * pixels into canvas units.
 */
#include "game/ui/JoystickDisplay.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/ui/UiBuild.h"

namespace {
// A light ring and a solid knob, see-through enough to leave the hero visible under them.
constexpr glm::vec4 kRingColour{1.0f, 1.0f, 1.0f, 0.55f};
constexpr glm::vec4 kBaseColour{0.0f, 0.0f, 0.0f, 0.18f};
constexpr glm::vec4 kKnobColour{1.0f, 1.0f, 1.0f, 0.85f};
// The knob's diameter as a fraction of the stick's reach.
constexpr float kKnobShare = 0.8f;

// The position and size given here are only starting values: LateUpdate sets them for the base and
// the knob, and Build stretches the ring over its base.
engine::Image& Disc(engine::GameObject& parent, const char* name, const engine::Sprite& sprite, const glm::vec4& colour) {
  engine::GameObject& object = UiChild(parent, name);
  object.GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                      {100.0f, 100.0f});
  engine::Image& image = object.AddComponent<engine::Image>();
  image.SetSprite(sprite);
  image.SetColor(colour);
  // The discs lie right under the finger, so they must not catch the touches meant for the stick
  // or the controls.
  image.SetRaycastTarget(false);
  return image;
}

// The search starts at the object itself and the nearest canvas wins; null when there is none.
engine::Canvas* CanvasAbove(engine::GameObject& object) {
  for (engine::GameObject* o = &object; o; o = o->Parent())
    if (auto* canvas = o->GetComponent<engine::Canvas>()) return canvas;
  return nullptr;
}

void Place(engine::Image& image, const glm::vec2& centre, float diameter) {
  engine::RectTransform* rect = image.Owner().GetComponent<engine::RectTransform>();
  rect->SetAnchoredPosition(centre);
  rect->SetSizeDelta({diameter, diameter});
}
}  // namespace

JoystickDisplay& JoystickDisplay::Build(engine::GameObject& parent) {
  engine::GameObject& root = UiChild(parent, "Joystick");
  root.GetComponent<engine::RectTransform>()->Stretch();
  JoystickDisplay& display = root.AddComponent<JoystickDisplay>();
  engine::Image& base = Disc(root, "Base", engine::Sprite::Disc(64), kBaseColour);
  engine::Image& ring = Disc(base.Owner(), "Ring", engine::Sprite::Ring(64, 6), kRingColour);
  ring.Owner().GetComponent<engine::RectTransform>()->Stretch();
  // The `ring` handle holds the base disc, not the object named Ring. That one is the base's
  // child, so it moves, resizes and hides with it.
  display.ring = &base;
  display.knob = &Disc(root, "Knob", engine::Sprite::Disc(48), kKnobColour);
  // Only the discs are switched off. The root that carries the component stays active, so
  // LateUpdate keeps running and can show them.
  base.Owner().SetActive(false);
  display.knob->Owner().SetActive(false);
  return display;
}

bool JoystickDisplay::Shown() const {
  const engine::Image* base = ring.Get();
  return base && base->Owner().ActiveSelf();
}

void JoystickDisplay::LateUpdate() {
  engine::Image* base = ring.Get();
  engine::Image* top = knob.Get();
  if (!base || !top) return;
  const auto* input = GetScene().GetSystem<engine::InputSystem>();
  const engine::Canvas* canvas = CanvasAbove(Owner());
  // A missing input system or canvas counts as not held, which hides the discs; past the early
  // return below, both pointers are known to be set.
  const bool held = input && canvas && input->Joystick().Pressed();
  base->Owner().SetActive(held);
  top->Owner().SetActive(held);
  if (!held) return;
  // The stick works in window pixels; the canvas in its own units.
  const engine::VirtualJoystick& stick = input->Joystick();
  // At a scale factor of 2, a stick radius of 100 pixels gives a reach of 50 units, a base 100
  // wide and a knob 40 wide. A factor of zero falls back to one unit per pixel.
  const float units = canvas->ScaleFactor() > 0.0f ? 1.0f / canvas->ScaleFactor() : 1.0f;
  const float reach = stick.Radius() * units;
  Place(*base, stick.Origin() * units, 2.0f * reach);
  Place(*top, stick.Knob() * units, kKnobShare * reach);
}

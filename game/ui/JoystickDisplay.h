#pragma once
// The on-screen stick, drawn where the finger steers the hero: a ring where the drag began and
// a knob that follows the finger as far as the stick reaches. Shown only while a finger holds the
// stick (the keys steer without it); it reads the window's stick, so a scene without input
// (headless) never shows it.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

class JoystickDisplay : public engine::Component {
 public:
  /// The ring, sized to the stick's reach, and the knob, children of this object on an overlay
  /// canvas.
  engine::Handle<engine::Image> ring;
  engine::Handle<engine::Image> knob;

  /// Builds the ring and the knob under `parent` (the game screen's canvas) and returns the display.
  static JoystickDisplay& Build(engine::GameObject& parent);
  /// True while the stick is drawn.
  bool Shown() const;

 protected:
  void LateUpdate() override;
};

#pragma once
#include "engine/Component.h"

// The age title card shown when a world begins.
class TimeInfoVisual : public engine::Component {
 public:
  /// This screen's factor of the world's time scale: 0 while it covers the world, 1 otherwise.
  float TimeScale = 1.0f;
  /// The factor while the first-arrival objective waits for a tap.
  float TimeScaleToast = 1.0f;
};

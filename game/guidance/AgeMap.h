#pragma once
#include "engine/Component.h"

// The map of the ages, opened from the title card.
class AgeMap : public engine::Component {
 public:
  /// This screen's factor of the world's time scale: 0 while it covers the world, 1 otherwise.
  float TimeScale = 1.0f;
};

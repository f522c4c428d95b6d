#pragma once
#include "engine/Component.h"

// Moves the camera rig after the hero, and pans it to points of interest.
class Follower : public engine::Component {
 public:
  /// This rig's factor of the world's time scale: 0.05 during a pan, 1 otherwise.
  float TimeScale = 1.0f;
};

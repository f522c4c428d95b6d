#pragma once
#include "game/foundation/Singleton.h"

// The pause screen that presents a newly unlocked tool.
class UnlockToolDisplay : public Singleton<UnlockToolDisplay> {
 public:
  /// This screen's factor of the world's time scale: 0 while it covers the world, 1 otherwise.
  float TimeScale = 1.0f;
};

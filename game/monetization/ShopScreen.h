#pragma once
#include "game/foundation/Singleton.h"

// The shop overlay.
class ShopScreen : public Singleton<ShopScreen> {
 public:
  /// This screen's factor of the world's time scale: 0 while it covers the world, 1 otherwise.
  float TimeScale = 1.0f;
};

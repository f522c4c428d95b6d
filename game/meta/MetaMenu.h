#pragma once
#include "game/foundation/Singleton.h"

// The inventory screen of the hero, the workers and the farms.
class MetaMenu : public Singleton<MetaMenu> {
 public:
  /// This screen's factor of the world's time scale: 0 while it covers the world, 1 otherwise.
  float TimeScale = 1.0f;
};

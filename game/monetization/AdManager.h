#pragma once
#include "game/foundation/Singleton.h"

// Rewarded videos, interstitials and banners, and the frequency rules between them.
class AdManager : public Singleton<AdManager> {
 public:
  /// The ads' factor of the world's time scale: 0 while a video plays, 1 otherwise.
  float TimeScale = 1.0f;
};

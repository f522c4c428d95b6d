#pragma once
#include "game/foundation/Singleton.h"
#include "game/guidance/OnboardingData.h"

// The step-by-step onboarding: which steps are pending, and the overlay that pauses the world
// while a step is taught.
class OnboardingManager : public Singleton<OnboardingManager> {
 public:
  /// The saved onboarding state (inside the player record), given at boot.
  OnboardingData* SavedData = nullptr;
  /// The overlay's factor of the world's time scale: 0 while it pauses the world, 1 otherwise.
  float TimeScale = 1.0f;
};

#pragma once
#include "game/foundation/LevelVisualData.h"
#include "game/foundation/Singleton.h"

// Sets up the look of the current age's environment when a world loads.
class EnvironmentCustomizer : public Singleton<EnvironmentCustomizer> {
 public:
  /// Takes the age's look: ground, water, zone edge colours.
  void SetUp(const LevelVisualData& visualData);
  /// The look set up last (the default look before the first world).
  const LevelVisualData& Current() const { return current_; }

 private:
  LevelVisualData current_{};
};

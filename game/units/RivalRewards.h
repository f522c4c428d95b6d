#pragma once
// What opponents and animals leave when they die, in the current age: its resource fragment and
// its good, dropped around the body.
#include <glm/vec3.hpp>

#include "game/units/FragmentType.h"
#include "game/units/PickableType.h"

struct RivalRewards {
  /// The current age's resource fragment (Fragment0 belongs to age 1).
  static FragmentType LevelFragmentType();
  /// The current age's good.
  static PickableType LevelPickableType();
  /// Spawns `count` goods of the age around `position` (scattered within `range`) through the
  /// world; nothing without a world.
  static void DropPickables(const glm::vec3& position, int count, float range);
};

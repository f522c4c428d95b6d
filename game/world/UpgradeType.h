/*
 * Numbers ten upgrade kinds and gives them text names through EnumTraits.
 */
#pragma once
#include "game/foundation/EnumNames.h"

// What an upgrader improves; keys of the authored upgrade limits.
enum class UpgradeType : int {
  ResourceDamage = 0,
  Vision = 1,
  Speed = 2,
  ReplenishAssist = 3,
  FarmStack = 4,
  FarmSpeed = 5,
  BarrackPopulation = 6,
  MinionPower = 7,
  MinionSpeed = 8,
  MinionCapacity = 9,
};

template <>
struct EnumTraits<UpgradeType> {
  // Indexed by the enum's value, so entry 4 is FarmStack; a new kind needs its name at the
  // matching index.
  static constexpr std::array<std::string_view, 10> names{
      "ResourceDamage", "Vision", "Speed", "ReplenishAssist", "FarmStack", "FarmSpeed",
      "BarrackPopulation", "MinionPower", "MinionSpeed", "MinionCapacity",
  };
};


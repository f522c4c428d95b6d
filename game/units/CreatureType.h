/*
 * Lists the fifteen creature kinds with consecutive values from 0, paired with a table of their
 * names.
 */
#pragma once
#include "game/foundation/EnumNames.h"

// Creature kinds; each indexes its row of the creature table.
enum class CreatureType : int {
  Creature1 = 0,
  Creature2 = 1,
  Creature3 = 2,
  Creature4 = 3,
  Creature5 = 4,
  Creature6 = 5,
  Creature7 = 6,
  Creature8 = 7,
  Creature9 = 8,
  Creature10 = 9,
  Creature11 = 10,
  Creature12 = 11,
  Creature13 = 12,
  Creature14 = 13,
  Creature15 = 14,
};

template <>
struct EnumTraits<CreatureType> {
  // Order must follow the enum values: Creature3 has value 2, so its name sits at index 2.
  static constexpr std::array<std::string_view, 15> names{
      "Creature1", "Creature2", "Creature3", "Creature4", "Creature5", "Creature6", "Creature7",
      "Creature8", "Creature9", "Creature10", "Creature11", "Creature12", "Creature13",
      "Creature14", "Creature15",
  };
};


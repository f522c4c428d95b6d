/*
 * Numbers the pickable kinds and pairs them with their names. Each name sits at the index equal to
 * its kind's value, so both lists must change together.
 */
#pragma once
#include "game/foundation/EnumNames.h"

// Pickable kinds: one good per age, then the chests.
enum class PickableType : int {
  Pickable1 = 0,
  Pickable2 = 1,
  Pickable3 = 2,
  Pickable4 = 3,
  Pickable5 = 4,
  Pickable6 = 5,
  Pickable7 = 6,
  Pickable8 = 7,
  Pickable9 = 8,
  Pickable10 = 9,
  // PickableData takes values above 9 as chests and subtracts 10 for the offer index.
  PickableChest1 = 10,
  PickableChest2 = 11,
  PickableChest3 = 12,
  PickableChest4 = 13,
  PickableChest5 = 14,
  PickableChest6 = 15,
  PickableChest7 = 16,
  PickableChest8 = 17,
};

template <>
struct EnumTraits<PickableType> {
  static constexpr std::array<std::string_view, 18> names{
      "Pickable1", "Pickable2", "Pickable3", "Pickable4", "Pickable5", "Pickable6", "Pickable7",
      "Pickable8", "Pickable9", "Pickable10", "PickableChest1", "PickableChest2", "PickableChest3",
      "PickableChest4", "PickableChest5", "PickableChest6", "PickableChest7", "PickableChest8",
  };
};


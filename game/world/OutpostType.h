#pragma once
#include "game/foundation/EnumNames.h"

// The outpost kinds; each indexes its row of the outpost table and names its model pool.
enum class OutpostType : int {
  Outpost1 = 0,
  Outpost2 = 1,
  Outpost3 = 2,
  Outpost4 = 3,
  Outpost5 = 4,
};

template <>
struct EnumTraits<OutpostType> {
  static constexpr std::array<std::string_view, 5> names{
      "Outpost1", "Outpost2", "Outpost3", "Outpost4", "Outpost5",
  };
};


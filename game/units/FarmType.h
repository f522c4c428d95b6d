#pragma once
#include "game/foundation/EnumNames.h"

// Farm kinds; each indexes its row of the farm table.
enum class FarmType : int {
  Farm1 = 0,
  Farm2 = 1,
  Farm3 = 2,
  Farm4 = 3,
  Farm5 = 4,
  Farm6 = 5,
};

template <>
struct EnumTraits<FarmType> {
  static constexpr std::array<std::string_view, 6> names{
      "Farm1", "Farm2", "Farm3", "Farm4", "Farm5", "Farm6",
  };
};


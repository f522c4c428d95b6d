#pragma once
#include "game/foundation/EnumNames.h"

// A yes/no table value (Do, Dont) used where a table needs an enumeration rather than a bool.
enum class UnitBool : int {
  Do = 0,
  Dont = 1,
};

template <>
struct EnumTraits<UnitBool> {
  static constexpr std::array<std::string_view, 2> names{
      "Do", "Dont",
  };
};


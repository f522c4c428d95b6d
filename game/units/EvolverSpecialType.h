#pragma once
#include "game/foundation/EnumNames.h"

// The special form an evolver is in.
enum class SpecialType : int {
  None = 0,
  Powerful = 1,
  Fever = 2,
};

template <>
struct EnumTraits<SpecialType> {
  static constexpr std::array<std::string_view, 3> names{"None", "Powerful", "Fever"};
};

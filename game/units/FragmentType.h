#pragma once
#include "game/foundation/EnumNames.h"

// What a thrown fragment carries: meta currency, or the resource of an age (Fragment0 is age 1).
enum class FragmentType : int {
  FragmentMeta = 0,
  Fragment0 = 1,
  Fragment1 = 2,
  Fragment2 = 3,
  Fragment3 = 4,
  Fragment4 = 5,
  Fragment5 = 6,
  Fragment6 = 7,
  Fragment7 = 8,
};

template <>
struct EnumTraits<FragmentType> {
  static constexpr std::array<std::string_view, 9> names{
      "FragmentMeta", "Fragment0", "Fragment1", "Fragment2", "Fragment3", "Fragment4", "Fragment5",
      "Fragment6", "Fragment7",
  };
};


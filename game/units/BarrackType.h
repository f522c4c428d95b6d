#pragma once
#include "game/foundation/EnumNames.h"

// Barrack kinds; each indexes its row of the barrack table.
enum class BarrackType : int {
  SkeletonBarrack1 = 0,
  SkeletonBarrack2 = 1,
  SkeletonBarrack3 = 2,
  SkeletonBarrack4 = 3,
  SkeletonBarrack5 = 4,
};

template <>
struct EnumTraits<BarrackType> {
  static constexpr std::array<std::string_view, 5> names{
      "SkeletonBarrack1", "SkeletonBarrack2", "SkeletonBarrack3", "SkeletonBarrack4",
      "SkeletonBarrack5",
  };
};


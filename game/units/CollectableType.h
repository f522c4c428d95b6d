#pragma once
#include "game/foundation/EnumNames.h"

// Rewarded collectables; the member names double as ad placement names.
enum class CollectableType : int {
  CollectSword = 0,
  CollectResource = 1,
  CollectGem = 2,
};

template <>
struct EnumTraits<CollectableType> {
  static constexpr std::array<std::string_view, 3> names{
      "CollectSword", "CollectResource", "CollectGem",
  };
};


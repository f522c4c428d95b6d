/*
 * Defines the two uses a collectable can have, with their names stored in value order.
 */
#pragma once
#include "game/foundation/EnumNames.h"

// What a collectable is for.
enum class CollectableUsage : int {
  Evolve = 0,
  Collect = 1,
};

template <>
struct EnumTraits<CollectableUsage> {
  static constexpr std::array<std::string_view, 2> names{
      "Evolve", "Collect",
  };
};


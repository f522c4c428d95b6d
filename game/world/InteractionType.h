#pragma once
#include "game/foundation/EnumNames.h"

// The motion a unit plays while it deals with another unit (attack, deploy, walk, idle).
enum class InteractionType : int {
  Attack = 0,
  Deploy = 1,
  Walk = 2,
  Idle = 3,
};

template <>
struct EnumTraits<InteractionType> {
  static constexpr std::array<std::string_view, 4> names{
      "Attack", "Deploy", "Walk", "Idle",
  };
};


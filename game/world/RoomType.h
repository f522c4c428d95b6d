#pragma once
#include "game/foundation/EnumNames.h"

// The room of each age; room type N belongs to level N + 1.
enum class RoomType : int {
  Room1 = 0,
  Room2 = 1,
  Room3 = 2,
  Room4 = 3,
  Room5 = 4,
  Room6 = 5,
  Room7 = 6,
  Room8 = 7,
  Room9 = 8,
  Room10 = 9,
};

template <>
struct EnumTraits<RoomType> {
  static constexpr std::array<std::string_view, 10> names{
      "Room1", "Room2", "Room3", "Room4", "Room5", "Room6", "Room7", "Room8", "Room9", "Room10",
  };
};


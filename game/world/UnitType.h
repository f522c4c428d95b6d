#pragma once
#include "game/foundation/EnumNames.h"

// The 19 kinds of world unit; indexes the per-type transaction rules and, by name, the unit pools.
enum class UnitType : int {
  Player = 0,
  Enemy = 1,
  Resource = 2,
  Outpost = 3,
  Effigy = 4,
  Creature = 5,
  Portal = 6,
  House = 7,
  Pickable = 8,
  Farm = 9,
  Barrack = 10,
  Room = 11,
  Unlocker = 12,
  Minion = 13,
  Chester = 14,
  Upgrader = 15,
  Collectable = 16,
  Gun = 17,
  Dragon = 18,
};

template <>
struct EnumTraits<UnitType> {
  static constexpr std::array<std::string_view, 19> names{
      "Player", "Enemy", "Resource", "Outpost", "Effigy", "Creature", "Portal", "House", "Pickable",
      "Farm", "Barrack", "Room", "Unlocker", "Minion", "Chester", "Upgrader", "Collectable", "Gun",
      "Dragon",
  };
};


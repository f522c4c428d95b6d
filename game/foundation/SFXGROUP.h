/*
 * Pairs each sound group with its name; the values run from 0 without gaps, so a value doubles as
 * an index into the names.
 */
#pragma once
// Group of interchangeable sounds; a sound entry names its group, Default meaning none.
#include <array>
#include <string_view>

#include "game/foundation/EnumNames.h"

enum class SFXGROUP : int {
  Default = 0,
  Saber = 1,
  BoneImpact = 2,
  Punch = 3,
  Waypoint = 4,
  Pick = 5,
  ResourceCollect = 6,
  DeploySwish = 7,
  DinoPanic = 8,
  DinoPain = 9,
  DinoDeath = 10,
  SheepPanic = 11,
  SheepPain = 12,
  SheepDeath = 13,
  CowPanic = 14,
  CowPain = 15,
  CowDeath = 16,
  HorsePanic = 17,
  HorsePain = 18,
  HorseDeath = 19,
  WoodImpact = 20,
  SwordClash = 21,
  StoneImpact = 22,
  MarbleImpact = 23,
  CavemanPanic = 24,
  CavemanPain = 25,
  CavemanDeath = 26,
  AncientPanic = 27,
  AncientPain = 28,
  AncientDeath = 29,
  AliveImpact = 30,
  DragonPain = 31,
  Drop = 32,
};

template <>
struct EnumTraits<SFXGROUP> {
  // Order must match the enumerators: index 20 holds "WoodImpact", whose value is 20. The size is
  // the last value plus one, 32 + 1 = 33. Raising it without adding a name compiles and leaves an
  // empty name at the end, while a name too many does not compile.
  static constexpr std::array<std::string_view, 33> names{
    "Default", "Saber", "BoneImpact", "Punch", "Waypoint", "Pick", "ResourceCollect", "DeploySwish",
    "DinoPanic", "DinoPain", "DinoDeath", "SheepPanic", "SheepPain", "SheepDeath", "CowPanic", "CowPain",
    "CowDeath", "HorsePanic", "HorsePain", "HorseDeath", "WoodImpact", "SwordClash", "StoneImpact",
    "MarbleImpact", "CavemanPanic", "CavemanPain", "CavemanDeath", "AncientPanic", "AncientPain",
    "AncientDeath", "AliveImpact", "DragonPain", "Drop",
  };
};

/*
 * Numbers the node kinds; the values themselves carry meaning, since ResourceData casts them to
 * tool types, compares them and uses them in the regrowth time.
 */
#pragma once
#include "game/foundation/EnumNames.h"

// Resource node kinds; they run parallel to the tool types (resource N needs tool N).
enum class ResourceType : int {
  Resource1 = 0,
  Resource2 = 1,
  Resource3 = 2,
  Resource4 = 3,
  Resource5 = 4,
  Resource6 = 5,
  Resource7 = 6,
  Resource8 = 7,
  Resource9 = 8,
  Resource10 = 9,
  Resource11 = 10,
  Resource12 = 11,
  Resource13 = 12,
  Resource14 = 13,
  Resource15 = 14,
  Resource16 = 15,
  Resource17 = 16,
  Resource18 = 17,
  Resource19 = 18,
  Resource20 = 19,
  Resource21 = 20,
  Resource22 = 21,
  Resource23 = 22,
  Resource24 = 23,
  Resource25 = 24,
  // ResourceData::IsRvType takes every value from here up as infinite, so an ordinary kind has to
  // stay below this one.
  ResourceRV1 = 25,
  ResourceRV2 = 26,
  ResourceRV3 = 27,
  ResourceRV4 = 28,
  ResourceRV5 = 29,
};

template <>
struct EnumTraits<ResourceType> {
  // Same order as the enumerators. ResourceData::ModelPoolKey finds the model's pool by the kind's
  // name and falls back to Pool::Image when no pool matches.
  static constexpr std::array<std::string_view, 30> names{
      "Resource1", "Resource2", "Resource3", "Resource4", "Resource5", "Resource6", "Resource7",
      "Resource8", "Resource9", "Resource10", "Resource11", "Resource12", "Resource13",
      "Resource14", "Resource15", "Resource16", "Resource17", "Resource18", "Resource19",
      "Resource20", "Resource21", "Resource22", "Resource23", "Resource24", "Resource25",
      "ResourceRV1", "ResourceRV2", "ResourceRV3", "ResourceRV4", "ResourceRV5",
  };
};


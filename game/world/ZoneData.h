#pragma once
#include "game/world/BuildingData.h"

// The saved record of a building that lights a zone around it (rooms and outposts).
class ZoneData : public BuildingData {
 public:
  ZoneData() = default;
  explicit ZoneData(UnitType type) : BuildingData(type) {}
  ZoneData(UnitType type, glm::vec3 position) : BuildingData(type, position) {}
};

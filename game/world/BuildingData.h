#pragma once
#include "game/world/StructureData.h"

// The saved record of a structure raised by deposits (farms, barracks, unlockers, zones).
class BuildingData : public StructureData {
 public:
  BuildingData() = default;
  explicit BuildingData(UnitType type) : StructureData(type) {}
  BuildingData(UnitType type, glm::vec3 position) : StructureData(type, position) {}

  /// The house level from which the building accepts deposits.
  int UsableAt() const { return usableAt; }

  int usableAt = 0;
  bool popped = false;
};

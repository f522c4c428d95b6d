#pragma once
#include "game/world/StructureData.h"

// The saved record of the world's exit portal; `current` is the keys already placed.
class PortalData : public StructureData {
 public:
  PortalData() : StructureData(UnitType::Portal) {}
};

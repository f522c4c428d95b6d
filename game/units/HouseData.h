#pragma once
#include <memory>
#include <vector>

#include "game/units/ToolType.h"
#include "game/world/RoomData.h"
#include "game/world/StructureData.h"

// The saved record of the base house: the tools unlocked and the rooms of the run, one per world
// entered, in order. Kept in the player file.
class HouseData : public StructureData {
 public:
  HouseData() : StructureData(UnitType::House) {}

  /// The highest tool any evolver may reach in this world.
  ToolType maxToolTypeUnlocked = ToolType::Tool1;
  /// Saved in place, in order; shared pointers so that a room unit's record stays where it is
  /// when rooms are added.
  std::vector<std::shared_ptr<RoomData>> roomDatas;
};

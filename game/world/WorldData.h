#pragma once
#include <memory>
#include <vector>

#include "game/world/UnitData.h"

// The saved record of one world: its counters and every unit in it, discovered or not.
class WorldData {
 public:
  virtual ~WorldData() = default;

  /// The level whose room is this world's room (authored per world).
  int houseLevel = 0;
  int killNum = 0;
  int collectNum = 0;
  int maxCollectLevel = 0;
  /// Saved by reference; a unit's record is the same object while it is in the world.
  std::vector<std::shared_ptr<UnitData>> unitDatas;
};

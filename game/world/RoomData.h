#pragma once
#include <memory>
#include <vector>

#include "game/world/RoomType.h"
#include "game/world/ZoneData.h"

// The saved record of an age's room: its buildings (positions relative to the room) and the
// mission position of its world.
class RoomData : public ZoneData {
 public:
  /// A room at the origin, discovered.
  RoomData() : ZoneData(UnitType::Room, glm::vec3(0.0f)) {}
  RoomData(glm::vec3 position, RoomType roomType) : ZoneData(UnitType::Room, position), roomType(roomType) {}

  /// The amount that unlocks the tool after the house's highest unlocked one.
  int Max() const override;
  Pool ModelPoolKey() const override { return PoolFromName(EnumName(roomType)).value_or(Pool::Image); }

  RoomType roomType = RoomType::Room1;
  /// Farms, barracks and unlockers standing in the room; saved by reference.
  std::vector<std::shared_ptr<BuildingData>> buildings;
  int subCurrent = 0;
  int missionIndex = 0;
};

#include "game/world/RoomData.h"

#include "game/foundation/GameDataExtensions.h"
#include "game/world/IStructureLinks.h"

int RoomData::Max() const {
  return GameDataExtensions::ToolBaseData(IStructureLinks::HouseMaxToolTypeUnlocked()).Required();
}

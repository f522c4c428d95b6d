/*
 * Reads a room's maximum from the tool table, keyed by the highest unlocked tool.
 */
#include "game/world/RoomData.h"

#include "game/foundation/GameDataExtensions.h"
#include "game/units/ICharacterLinks.h"

int RoomData::Max() const {
  return GameDataExtensions::ToolBaseData(ICharacterLinks::Get().MaxToolTypeUnlocked()).Required();
}

/*
 * Appends fresh building records to a level's room template. Each call allocates its own record,
 * so no two entries share state.
 */
#include "game/foundation/LevelData.h"

#include "game/units/BarrackData.h"
#include "game/units/FarmData.h"
#include "game/units/UnlockerData.h"

void LevelData::AddFarm() { roomData.buildings.push_back(std::make_shared<FarmData>()); }

void LevelData::AddBarrack() { roomData.buildings.push_back(std::make_shared<BarrackData>()); }

// The unlocker wraps the farm record, so the list gains one entry, not two.
void LevelData::AddUnlockerFarm() {
  roomData.buildings.push_back(std::make_shared<UnlockerData>(std::make_shared<FarmData>()));
}

void LevelData::AddUnlockerBarrack() {
  roomData.buildings.push_back(std::make_shared<UnlockerData>(std::make_shared<BarrackData>()));
}

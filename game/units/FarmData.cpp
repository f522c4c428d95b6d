/*
 * Reads a farm's maximum from its farm table row on each call.
 */
#include "game/units/FarmData.h"

#include "game/foundation/GameDataExtensions.h"

int FarmData::Max() const { return GameDataExtensions::FarmBaseData(farmType).capacity; }

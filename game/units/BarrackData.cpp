/*
 * Reads a barrack's fill cost from its type's table row.
 */
#include "game/units/BarrackData.h"

#include "game/foundation/GameDataExtensions.h"

int BarrackData::Max() const { return GameDataExtensions::BarrackBaseData(barrackType).capacity; }

/*
 * Looks up an effigy's full amount as the capacity in its type's table row.
 */
#include "game/units/EffigyData.h"

#include "game/foundation/GameDataExtensions.h"

int EffigyData::Max() const { return TotalCurrent(effigyType); }

int EffigyData::TotalCurrent(EffigyType type) { return GameDataExtensions::EffigyBaseData(type).capacity; }

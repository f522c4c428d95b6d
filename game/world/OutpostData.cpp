/*
 * Reads the base-data row of outpostType anew on each call and keeps no copy; of these values,
 * CurrentVisionRadius alone also depends on the fill, through Percent().
 */
#include "game/world/OutpostData.h"

#include "game/foundation/GameDataExtensions.h"

int OutpostData::Max() const { return GameDataExtensions::OutPostBaseData(outpostType).capacity; }

float OutpostData::MinVisionRadius() const { return GameDataExtensions::OutPostBaseData(outpostType).visionRadiusRange.x; }

FragmentType OutpostData::RequestedFragmentType() const {
  return GameDataExtensions::OutPostBaseData(outpostType).mainFragment;
}

float OutpostData::CurrentVisionRadius() const {
  return Range2Radius(GameDataExtensions::OutPostBaseData(outpostType).visionRadiusRange, Percent());
}

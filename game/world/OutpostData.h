#pragma once
#include "game/world/OutpostType.h"
#include "game/world/ZoneData.h"

// The saved record of an outpost, the zone that gives keys once complete.
class OutpostData : public ZoneData {
 public:
  OutpostData() : ZoneData(UnitType::Outpost) {}
  explicit OutpostData(OutpostType outpostType) : ZoneData(UnitType::Outpost), outpostType(outpostType) {}

  Pool ModelPoolKey() const override { return PoolFromName(EnumName(outpostType)).value_or(Pool::Image); }

  OutpostType outpostType = OutpostType::Outpost1;
};

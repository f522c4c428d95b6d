#pragma once
#include "game/units/FragmentType.h"
#include "game/world/OutpostType.h"
#include "game/world/ZoneData.h"

// The saved record of an outpost, the zone that gives keys once complete.
class OutpostData : public ZoneData {
 public:
  OutpostData() : ZoneData(UnitType::Outpost) {}
  explicit OutpostData(OutpostType outpostType) : ZoneData(UnitType::Outpost), outpostType(outpostType) {}

  /// The capacity of the outpost kind's row.
  int Max() const override;
  Pool ModelPoolKey() const override { return PoolFromName(EnumName(outpostType)).value_or(Pool::Image); }
  float MinVisionRadius() const;
  FragmentType RequestedFragmentType() const;
  /// Grows from the row's empty radius to its complete radius with the fill.
  float CurrentVisionRadius() const;

  OutpostType outpostType = OutpostType::Outpost1;
};

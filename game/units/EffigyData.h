#pragma once
#include "game/units/EffigyType.h"
#include "game/world/StructureData.h"

// The saved record of an effigy; `current` is what is left to take from it.
class EffigyData : public StructureData {
 public:
  EffigyData() : StructureData(UnitType::Effigy) {}
  /// `capacity` is the effigy table's capacity of the type, which is also its starting amount.
  EffigyData(EffigyType effigyType, int capacity) : StructureData(UnitType::Effigy), effigyType(effigyType) {
    current = capacity;
  }

  /// The row's capacity: an effigy is whole at its starting amount.
  int Max() const override;
  /// What an effigy of `type` holds when whole.
  static int TotalCurrent(EffigyType type);

  Pool ModelPoolKey() const override { return PoolFromName(EnumName(effigyType)).value_or(Pool::Image); }

  EffigyType effigyType{};
};

#pragma once
#include <memory>
#include <vector>

#include "game/units/FarmType.h"
#include "game/units/PickableData.h"
#include "game/world/BuildingData.h"

// The saved record of a farm and the products stored on it.
class FarmData : public BuildingData {
 public:
  FarmData() : BuildingData(UnitType::Farm) {}
  explicit FarmData(FarmType farmType) : BuildingData(UnitType::Farm), farmType(farmType) {}

  /// The farm table row's cost.
  int Max() const override;
  /// The field of the farm's age (Farm1 … Farm5); the first age's field for a kind without one.
  Pool ModelPoolKey() const override { return PoolFromName(EnumName(farmType)).value_or(Pool::Farm1); }
  /// Number of stored products.
  int Total() const { return static_cast<int>(pickables.size()); }

  FarmType farmType{};
  /// Progress toward the next product, 0..1.
  float production = 0.0f;
  /// Stored products, oldest first; saved in place.
  std::vector<std::shared_ptr<PickableData>> pickables;
};

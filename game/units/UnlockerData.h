#pragma once
#include <memory>

#include "game/world/BuildingData.h"

// The saved record of an unlocker: a building that turns into another once filled.
class UnlockerData : public BuildingData {
 public:
  UnlockerData() : BuildingData(UnitType::Unlocker) {}
  explicit UnlockerData(std::shared_ptr<BuildingData> unlocked)
      : BuildingData(UnitType::Unlocker), unlockedBuildingData(std::move(unlocked)) {}

  int Max() const override { return 20; }

  /// The record of the building it becomes, saved by reference.
  std::shared_ptr<BuildingData> unlockedBuildingData;
};

#pragma once
#include "game/units/PickableType.h"
#include "game/world/UnitData.h"

// The saved record of a product lying on a farm or a chest on the ground.
class PickableData : public UnitData {
 public:
  PickableData() : UnitData(UnitType::Pickable) {}
  explicit PickableData(PickableType pickableType) : UnitData(UnitType::Pickable), pickableType(pickableType) {}
  PickableData(PickableType pickableType, glm::vec3 position, bool discovered)
      : UnitData(UnitType::Pickable, position, discovered), pickableType(pickableType) {}

  bool ForceForeshadow() const override { return IsChest(); }
  bool IsChest() const { return static_cast<int>(pickableType) > 9; }
  /// Which chest offer (0 or 1) a chest belongs to.
  int FirstSecondChestIndex() const { return static_cast<int>(pickableType) - 10; }

  PickableType pickableType = PickableType::Pickable1;
};

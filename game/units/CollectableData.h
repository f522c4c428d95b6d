#pragma once
#include <cstdint>

#include "game/units/CollectableType.h"
#include "game/world/UnitData.h"

// The saved record of a rewarded collectable and its regrowth times.
class CollectableData : public UnitData {
 public:
  CollectableData() : UnitData(UnitType::Collectable) {}
  CollectableData(CollectableType collectableType, bool locked)
      : UnitData(UnitType::Collectable), collectableType(collectableType), locked(locked) {}
  CollectableData(CollectableType collectableType, bool locked, glm::vec3 position, bool discovered)
      : UnitData(UnitType::Collectable, position, discovered), collectableType(collectableType), locked(locked) {}

  CollectableType collectableType{};
  /// Present and waiting for an ad.
  bool locked = false;
  /// Device-clock ticks (100 ns).
  std::int64_t rebornAt = 0;
  std::int64_t consumedAt = 0;
};

#pragma once
#include <cstdint>

#include "game/units/ResourceType.h"
#include "game/world/StructureData.h"

// The saved record of a resource node; `current` is its remaining stock.
class ResourceData : public StructureData {
 public:
  ResourceData() : StructureData(UnitType::Resource) {}
  /// `virgin` is not kept.
  ResourceData(ResourceType resourceType, bool /*virgin*/, int current, bool locked)
      : StructureData(UnitType::Resource), resourceType(resourceType), locked(locked) {
    this->current = current;
  }

  Pool ModelPoolKey() const override { return PoolFromName(EnumName(resourceType)).value_or(Pool::Image); }

  ResourceType resourceType = ResourceType::Resource1;
  /// Device-clock ticks (100 ns) when the node grows back; for an infinite node, the end of its
  /// unlocked time.
  std::int64_t rebornAt = 0;
  /// Device-clock ticks when it was used up.
  std::int64_t consumedAt = 0;
  /// Times the node has been used up.
  int death = 0;
  /// An infinite node waiting for an ad.
  bool locked = false;
};

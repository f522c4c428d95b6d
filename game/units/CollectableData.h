#pragma once
#include <cstdint>
#include <utility>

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

  /// Whole seconds from the world's last tick until it comes back, rounded up (≤ 0 once due).
  int TimeLeft() const;
  /// (time since it was taken, the whole wait), in device-clock ticks.
  std::pair<std::int64_t, std::int64_t> RebornTimeInfo() const;
  bool RebornTimeIsPassed() const;
  /// Taken now: it comes back 90 s of device time later (also while the game is closed).
  void StampReborn();

  Pool ModelPoolKey(int houseLevel) const;

  CollectableType collectableType{};
  /// Present and waiting for an ad.
  bool locked = false;
  /// Device-clock ticks (100 ns).
  std::int64_t rebornAt = 0;
  std::int64_t consumedAt = 0;
};

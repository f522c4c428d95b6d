#pragma once
#include <cstdint>

#include "game/units/ResourceType.h"
#include "game/world/StructureData.h"

// The saved record of a resource node; `current` is its remaining stock. Its maximum shrinks by
// two with every use down to a floor set by the tool of the same rank, and its timestamps are
// device-clock ticks, so a node regrows while the game is closed.
class ResourceData : public StructureData {
 public:
  ResourceData() : StructureData(UnitType::Resource) {}
  /// `virgin` is not kept.
  ResourceData(ResourceType resourceType, bool /*virgin*/, int current, bool locked)
      : StructureData(UnitType::Resource), resourceType(resourceType), locked(locked) {
    this->current = current;
  }

  Pool ModelPoolKey() const override { return PoolFromName(EnumName(resourceType)).value_or(Pool::Image); }

  /// The stock of a full node in the current level (from the resource and tool tables).
  int Max() const override;
  /// max(capacity + 1 − level − 2 × death, ⌊toolBaseCapacity / (level + 0.5)⌋).
  static int MaxFor(int capacity, int toolBaseCapacity, int level, int death);

  bool IsFull() const { return current == Max(); }
  /// Used up so often that a regrown node would hold nothing.
  bool IsNothingLeft() const { return Max() <= 0; }
  /// Fresh nodes (broken fewer than five times) also give meta currency.
  bool CanGiveMeta() const { return death < 5; }
  /// Infinite (rewarded-video) kind.
  bool IsRvType() const { return static_cast<int>(resourceType) >= static_cast<int>(ResourceType::ResourceRV1); }

  bool RebornTimeIsPassed() const;
  bool RvTimePassed() const { return RebornTimeIsPassed(); }
  /// Share of the regrowth wait already passed (1 for an empty wait).
  float RebornTimePercent() const;
  /// Whole seconds from the world's last tick to `rebornAt`, rounded up; never negative.
  int RvTimeLeft() const;
  /// Model scale for the stock left: minScale at empty, 1 at full.
  float Percent2Scale() const;

  /// Takes min(amount, current) from the stock and returns it (nothing for a negative amount).
  int Consume(int amount);
  /// Full stock, both timestamps cleared.
  void Reset();
  /// Starts the regrowth wait at the world's last tick (see RebornSeconds).
  void StampReborn();
  /// Seconds of the regrowth wait for the current `death`, level and world.
  double RebornSeconds() const;
  /// S = type × 0.1 + baseSeconds + (level × 5 − 5) + (type − minToolOfWorld) × 5 + min(death, 10),
  /// never less than one second.
  static double RebornSecondsFor(int type, int baseSeconds, int level, int minToolOfWorld, int death);
  /// An infinite node's unlocked time: 40 s from the world's last tick.
  void StampRvReborn();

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

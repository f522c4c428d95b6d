#pragma once
#include <algorithm>
#include <glm/vec2.hpp>

#include "game/world/UnitData.h"

// The saved record of a unit that stands still and holds an amount.
class StructureData : public UnitData {
 public:
  StructureData() = default;
  explicit StructureData(UnitType type) : UnitData(type) {}
  /// A structure placed at `position` is discovered from the start.
  StructureData(UnitType type, glm::vec3 position) : UnitData(type, position, true) {}

  Pool GetModelKey() const override { return ModelPoolKey(); }
  /// The amount at which the structure is complete.
  virtual int Max() const { return 10; }
  /// Pool of the model; the house and unlockers pick theirs through the unit instead.
  virtual Pool ModelPoolKey() const { return Pool::Image; }

  bool IsComplete() const { return current >= Max(); }
  int Available() const { return Max() - current; }
  /// current / Max; 0 when Max is not positive, so an empty table row never divides by zero.
  float Percent() const { return Max() > 0 ? static_cast<float>(current) / static_cast<float>(Max()) : 0.0f; }
  bool ConsumedAll() const { return current <= 0; }

  /// A radius between range.x and range.y at `percent` (clamped to 0..1).
  static float Range2Radius(glm::vec2 range, float percent) {
    return range.x + (range.y - range.x) * std::clamp(percent, 0.0f, 1.0f);
  }

  int current = 0;
  /// 0..10: the hero's assist waits wayTime + 3 s and raises it by 3 each time it guides here.
  int wayTime = 0;
};

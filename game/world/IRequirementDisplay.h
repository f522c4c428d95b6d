#pragma once
// The small display that floats over a structure the hero cannot work yet and names what is
// missing: a tool level (locked when the house has not unlocked it) or a number of keys. The bar
// component of the interface layer implements it; a structure finds it on the clone of pool
// `DisplayBar`.
#include "engine/Transform.h"
#include "game/units/ToolType.h"

class IRequirementDisplay {
 public:
  virtual ~IRequirementDisplay() = default;
  /// Floats the display `up` world units over `target`.
  virtual void Follow(engine::Transform& target, float up) = 0;
  virtual void ShowTool(ToolType tool, bool locked) = 0;
  virtual void ShowKeys(int required) = 0;
  /// Clears what a structure set, before the display goes back to its pool.
  virtual void ResetDisplay() = 0;
};

#pragma once
#include "game/units/EvolverData.h"

// The saved record of a worker of a barrack.
class MinionData : public EvolverData {
 public:
  MinionData() : EvolverData(ToolType::Tool1, 0, UnitType::Minion, glm::vec3(0.0f), false, 0.0f) {}
  MinionData(glm::vec3 position, ToolType toolType, int current, bool discovered, float hp)
      : EvolverData(toolType, current, UnitType::Minion, position, discovered, hp) {}
};

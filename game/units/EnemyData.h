#pragma once
#include <glm/vec2.hpp>

#include "game/units/EvolverData.h"

// The saved record of a rival evolver patrolling its territory.
class EnemyData : public EvolverData {
 public:
  EnemyData() : EvolverData(ToolType::Tool1, 0, UnitType::Enemy, glm::vec3(0.0f), false, 0.0f) {}
  EnemyData(ToolType toolType, glm::vec2 territory, int current, glm::vec3 position, bool discovered, float hp)
      : EvolverData(toolType, current, UnitType::Enemy, position, discovered, hp), territory(territory) {}

  /// Takes the table's hit points for its tool.
  void OnDiscover() override;

  /// World x and z of the patrol centre.
  glm::vec2 territory{0.0f};
};

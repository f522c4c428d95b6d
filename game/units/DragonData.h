#pragma once
#include "game/units/CharacterData.h"

// The saved record of the dragon circling its centre.
class DragonData : public CharacterData {
 public:
  DragonData() : CharacterData(UnitType::Dragon, glm::vec3(0.0f), true, 0, 0.0f) {}
  DragonData(glm::vec3 center, bool tamed, int current, glm::vec3 position, bool discovered, float hp)
      : CharacterData(UnitType::Dragon, position, discovered, current, hp), tamed(tamed), center(center) {}

  bool tamed = false;
  /// Centre of the circle it flies.
  glm::vec3 center{0.0f};
};

#pragma once
#include "game/units/CharacterData.h"

// The saved record of the chest carrier.
class ChesterData : public CharacterData {
 public:
  ChesterData() : CharacterData(UnitType::Chester, glm::vec3(0.0f), true, 0, 10.0f) {}
  /// Discovered, with 10 hit points.
  ChesterData(glm::vec3 position, int current) : CharacterData(UnitType::Chester, position, true, current, 10.0f) {}
};

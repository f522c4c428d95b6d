#pragma once
#include "game/world/UnitData.h"

// The saved record of a unit that moves on the ground: what it carries and its hit points.
class CharacterData : public UnitData {
 public:
  CharacterData() = default;
  CharacterData(UnitType type, glm::vec3 position, bool discovered, int current, float hp)
      : UnitData(type, position, discovered), current(current), hp(hp) {}

  int current = 0;
  float hp = 0.0f;
};

/*
 * Saves an animal's kind and territory on top of the amount and hit points held by the base
 * record.
 */
#pragma once
#include <glm/vec2.hpp>

#include "game/units/CharacterData.h"
#include "game/units/CreatureType.h"

// The saved record of an animal roaming its territory.
class CreatureData : public CharacterData {
 public:
  CreatureData() : CharacterData(UnitType::Creature, glm::vec3(0.0f), false, 0, 0.0f) {}
  // Current amount, position, discovery and hit points go to the base; only kind and territory are
  // kept here.
  CreatureData(CreatureType creatureType, glm::vec2 territory, int current, glm::vec3 position, bool discovered,
               float hp)
      : CharacterData(UnitType::Creature, position, discovered, current, hp),
        creatureType(creatureType),
        territory(territory) {}

  CreatureType creatureType = CreatureType::Creature1;
  glm::vec2 territory{0.0f};
};

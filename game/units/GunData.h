#pragma once
#include "game/units/CharacterData.h"

// The saved record of the cinematic gun.
class GunData : public CharacterData {
 public:
  GunData() : GunData(glm::vec3(0.0f)) {}
  /// Discovered, carrying 50, with 2 hit points.
  explicit GunData(glm::vec3 position) : CharacterData(UnitType::Gun, position, true, 50, 2.0f) {}
};

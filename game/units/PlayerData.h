#pragma once
#include "game/meta/SavedMetaInventoryData.h"
#include "game/units/EvolverData.h"

// The saved record of the hero, kept in the player file (it travels from world to world).
class PlayerData : public EvolverData {
 public:
  PlayerData() : EvolverData(ToolType::Tool1, 0, UnitType::Player, glm::vec3(0.0f), false, 0.0f) {}
  /// The experience and the position are not kept: the level loader places the hero.
  PlayerData(ToolType toolType, int /*xp*/, int current, glm::vec3 /*position*/, bool discovered, float hp)
      : EvolverData(toolType, current, UnitType::Player, glm::vec3(0.0f), discovered, hp) {}

  /// The age (level number) of the hero's last arrival sequence.
  int lastSpawnedAge = 1;
  /// The best ordinary tool ever reached, at most Tool25.
  ToolType maxTool = ToolType::Tool1;
  /// The tool up to which the interface has shown star rewards.
  ToolType lastToolStar = ToolType::Tool1;
  int key = 0;
  SavedMetaInventoryData savedMetaInventoryData;
  /// Multiplier of the damage enemies deal, kept in [0.5, 3].
  float segmentEnemyDamage = 1.0f;
  int killNum = 0;
  int deathNum = 0;
};

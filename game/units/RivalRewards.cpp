/*
 * Turns the age's numbers from VisualData into enum values by plain casts, and drops goods one
 * spawn call at a time.
 */
#include "game/units/RivalRewards.h"

#include "game/foundation/VisualData.h"
#include "game/world/World.h"

FragmentType RivalRewards::LevelFragmentType() { return static_cast<FragmentType>(VisualData::GlobalFragment()); }

PickableType RivalRewards::LevelPickableType() { return static_cast<PickableType>(VisualData::GlobalPickable()); }

void RivalRewards::DropPickables(const glm::vec3& position, int count, float range) {
  World* world = World::THIS;
  if (!world) return;
  // A zero or negative count spawns nothing.
  for (int i = 0; i < count; ++i) world->SpawnPickable(position, LevelPickableType(), range);
}

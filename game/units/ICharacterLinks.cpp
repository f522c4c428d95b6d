/*
 * Supplies the defaults that need game state: the island clamp, the tool ceiling and a log line
 * for evolutions. The clamp looks up a radius, shortens the position toward the world origin and
 * only then takes the height from physics, so the height belongs to the final spot. The ceiling
 * comes from the world's house record first and from the world links otherwise.
 */
#include "game/units/ICharacterLinks.h"

#include <optional>

#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/foundation/GameData.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/units/HouseData.h"
#include "game/world/IWorldLinks.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"

namespace {
// The island radius of the world being played, or none before a world is known.
std::optional<float> IslandRadius() {
  const GameData* data = SSingleton<GameData>::THIS;
  if (!data) return std::nullopt;
  if (LevelManager::CinematicLevel) return data->saberLevelData.visualData.radius;
  const SaveManagerCore* saves = SaveManagerCore::THIS;
  if (!saves || !saves->SaveData) return std::nullopt;
  return LevelManagerBase::CurrentLevelVisualData().radius;
}
}  // namespace

glm::vec3 ICharacterLinks::ProjectAndLimit(engine::Scene& scene, const glm::vec3& position) const {
  glm::vec3 p = position;
  // Half a unit inside the rim, where the ground still belongs to the island.
  if (const std::optional<float> radius = IslandRadius()) {
    const float limit = *radius - 0.5f;
    const float length = glm::length(p);
    // Scaling keeps the direction from the origin: a radius of 10 gives a limit of 9.5, so (19, 0,
    // 0) becomes (9.5, 0, 0). A limit of zero or less leaves the position alone.
    if (limit > 0.0f && length > limit) p *= limit / length;
  }
  return {p.x, engine::PhysicsWorld::Of(scene).GroundHeight(p.x, p.z), p.z};
}

ToolType ICharacterLinks::MaxToolTypeUnlocked() const {
  if (const World* world = World::THIS)
    if (const Unit* house = world->House.Get())
      if (const HouseData* record = house->DataAs<HouseData>()) return record->maxToolTypeUnlocked;
  return IWorldLinks::Get().MaxToolOfWorld();
}

void ICharacterLinks::OnWeaponEvolved(int level, int evolveCount) {
  engine::Log::Debug("CustomAnalytics: weapon_stats level ", level, " evolutions ", evolveCount);
}

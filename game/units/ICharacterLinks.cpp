#include "game/units/ICharacterLinks.h"

#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/units/HouseData.h"
#include "game/world/IWorldLinks.h"
#include "game/world/World.h"

glm::vec3 ICharacterLinks::ProjectAndLimit(engine::Scene& scene, const glm::vec3& position) const {
  return {position.x, engine::PhysicsWorld::Of(scene).GroundHeight(position.x, position.z), position.z};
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

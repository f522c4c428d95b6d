#include "game/units/IPickupLinks.h"

#include "game/foundation/LevelManagerBase.h"
#include "game/meta/MetaGlobalPlayerData.h"

void IPickupLinks::CollectChest(int slot, const glm::vec3& from) {
  (void)from;
  MetaGlobalPlayerData* meta = MetaGlobalPlayerData::Current();
  if (!meta) return;
  if (slot == 0)
    ++meta->firstChestCount;
  else
    ++meta->secondChestCount;
}

int IPickupLinks::GroundStarReward() const { return LevelManagerBase::CurrentLevelIndex() * 2 + 8; }

int IPickupLinks::GroundRvResourcePerLevel() const { return LevelManagerBase::CurrentLevelIndex() * 70; }

IPickupLinks& IPickupLinks::Get() {
  static IPickupLinks defaults;
  return THIS ? *THIS : defaults;
}

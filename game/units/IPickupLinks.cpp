/*
 * Default handling of ground pickups while no implementation is published: chests are counted in
 * the loaded save, dragon offers go to the ad manager when one exists, and rewards grow with the
 * current level index.
 */
#include "game/units/IPickupLinks.h"

#include "game/foundation/LevelManagerBase.h"
#include "game/meta/MetaGlobalPlayerData.h"
#include "game/monetization/AdManager.h"

void IPickupLinks::CollectChest(int slot, const glm::vec3& from) {
  (void)from;
  MetaGlobalPlayerData* meta = MetaGlobalPlayerData::Current();
  if (!meta) return;
  if (slot == 0)
    ++meta->firstChestCount;
  else
    ++meta->secondChestCount;
}

void IPickupLinks::OfferDragon(const glm::vec3& at) {
  if (AdManager* ads = AdManager::THIS) ads->OfferDragon(at.x, at.z);
}

// At level index 3 this gives 3 * 2 + 8 = 14.
int IPickupLinks::GroundStarReward() const { return LevelManagerBase::CurrentLevelIndex() * 2 + 8; }

int IPickupLinks::GroundRvResourcePerLevel() const { return LevelManagerBase::CurrentLevelIndex() * 70; }

IPickupLinks& IPickupLinks::Get() {
  static IPickupLinks defaults;
  return THIS ? *THIS : defaults;
}

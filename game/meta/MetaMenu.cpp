/*
 * Tells which item types an owner's equipment slots accept and which slot an item goes to;
 * EquipmentTypes can supply the list that EquipSlotFor searches.
 */
#include "game/meta/MetaMenu.h"

const std::vector<MetaItemType>& MetaMenu::EquipmentTypes(IUser::UserType userType) const {
  switch (userType) {
    case IUser::UserType::Worker: return workerEquipmentTypes;
    case IUser::UserType::Farm: return farmEquipmentTypes;
    default: return playerEquipmentTypes;
  }
}

// With the slots Ring, Book, Gem, Bag, a Gem gives 2 and an Orb gives −1.
int MetaMenu::EquipSlotFor(const std::vector<MetaItemType>& equipmentTypes, MetaItemType itemType) {
  for (std::size_t i = 0; i < equipmentTypes.size(); ++i)
    if (equipmentTypes[i] == itemType) return static_cast<int>(i);
  return -1;
}

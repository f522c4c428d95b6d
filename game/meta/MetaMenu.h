#pragma once
#include <vector>

#include "game/foundation/Singleton.h"
#include "game/meta/IUser.h"
#include "game/meta/LockedUser.h"
#include "game/meta/MetaItemType.h"

// The inventory screen of the hero, the workers and the farms.
class MetaMenu : public Singleton<MetaMenu> {
 public:
  using LockedUser = ::LockedUser;

  /// This screen's factor of the world's time scale: 0 while it covers the world, 1 otherwise.
  float TimeScale = 1.0f;

  /// Entry i is the item type equipment slot i accepts, per owner; the length is the number of
  /// slots shown.
  std::vector<MetaItemType> playerEquipmentTypes{MetaItemType::Ring, MetaItemType::Book, MetaItemType::Gem,
                                                 MetaItemType::Bag};
  std::vector<MetaItemType> workerEquipmentTypes{MetaItemType::Ring, MetaItemType::Book, MetaItemType::Gem,
                                                 MetaItemType::Bag};
  std::vector<MetaItemType> farmEquipmentTypes{MetaItemType::Ring, MetaItemType::Book, MetaItemType::Gem,
                                               MetaItemType::Bag};

  /// The slot types of `userType`.
  const std::vector<MetaItemType>& EquipmentTypes(IUser::UserType userType) const;
  /// The equipment slot an item of `itemType` goes to when equipped from the inspector: the first
  /// slot that accepts that type (the same rule dragging follows), or −1 when none does.
  static int EquipSlotFor(const std::vector<MetaItemType>& equipmentTypes, MetaItemType itemType);
};

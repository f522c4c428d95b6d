#pragma once
#include <string>
#include <vector>

#include "game/meta/MetaItemType.h"
#include "game/meta/SavedMetaItemData.h"

// One copy count of an item left in a chest tier's pool.
struct ChestItemData {
  /// The item's position in the item database.
  int index = 0;
  int count = 0;
};

// The remaining item pool of one chest tier.
struct ChestData {
  /// The tier's localized name, resolved when the pools were made.
  std::string name;
  std::vector<ChestItemData> itemData;
};

// Player-wide meta state: the gem currency, the shared bag and the chest pools.
class MetaGlobalPlayerData {
 public:
  virtual ~MetaGlobalPlayerData() = default;

  int metaCoins = 0;
  /// The bag shared by all owners; its length comes from the authored save.
  std::vector<SavedMetaItemData> unequippedItems;
  /// One per chest tier, in tier order.
  std::vector<ChestData> chestDatas;
  int firstChestCount = 0;
  int secondChestCount = 0;
  /// Item types the first-chest guidance has not handed out yet.
  std::vector<MetaItemType> typeOrder{MetaItemType::Bag, MetaItemType::Book, MetaItemType::Gem, MetaItemType::Ring};
};

#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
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

  bool HasItem() const;
  /// Takes one copy of an item picked uniformly among the entries that have copies left and
  /// returns its item index (an entry left with none goes); −1 when the tier is empty.
  int ExtractRandomItem(engine::Random& random);
  /// One more copy of the item (a new entry when the tier had none of it).
  void AddItem(int itemIndex);
};

// Player-wide meta state: the gem currency, the shared bag and the chest pools.
class MetaGlobalPlayerData {
 public:
  virtual ~MetaGlobalPlayerData() = default;

  /// Number of chest tiers (Basic … God); each holds items of the rarity with its index.
  static constexpr int kChestTiers = 8;
  /// Copies of each item a tier starts with.
  static constexpr int kCopiesPerItem = 4;

  /// The loaded save's record; null before a save is loaded.
  static MetaGlobalPlayerData* Current();

  /// A new save's chest pools: every tier gets four copies of each item of its rarity in the
  /// published item database and is named in the language of the texts; then each tier above the
  /// first hands two of its items, drawn with `random`, down to the tier below, so the first
  /// chests already promise something better.
  void Init(engine::Random& random);
  /// The current record's bag; without a loaded save, an empty list (logged).
  static std::vector<SavedMetaItemData>& UnequippedItems();

  int GetMetaCoinCount() const { return metaCoins; }
  bool CanAfford(int amount) const { return metaCoins >= amount; }
  /// Pays `amount` when the balance covers it (the display counts down); false, changing
  /// nothing, when it does not. The caller tells the player.
  bool ConsumeMeta(int amount);
  /// Adds `amount` and shows the new balance at once.
  bool GiveMeta(int amount);
  /// Adds `count` as a flying gem lands; the display counts up, punching the bag when
  /// `bagTarget`.
  void AddMetaCoin(int count, bool bagTarget);

  /// First empty bag cell of the current record, or −1.
  static int NextEmptyIndex();
  static bool HasUnequippedEmptySpace() { return NextEmptyIndex() >= 0; }
  /// Writes the item into the first empty bag cell and returns its index; −1, writing nothing,
  /// when the bag is full.
  static int Add2NextEmptyUnequippedInventory(std::string guid, int rarity, int level, bool fresh);
  /// The first occupied bag cell and its index, or (null, −1).
  std::pair<SavedMetaItemData*, int> FirstUnequippedItem();
  /// Bag cells not touched since their item arrived (the bag button's badge).
  int FreshCount() const;
  int FreeChestCount() const { return firstChestCount + secondChestCount; }
  bool HasFreeChest() const { return FreeChestCount() > 0; }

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

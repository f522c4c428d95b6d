/*
 * Keeps the gem balance, the shared bag and the chest pools of the player record. Balance changes
 * are written to the record first and then passed to the coin display, so the number is right even
 * when nothing shows it. The static bag functions go through the loaded save's record, while the
 * other members work on the object they are called on. Init fills the pools from the published
 * item database, so the MetaManager has to be published before it runs.
 */
#include "game/meta/MetaGlobalPlayerData.h"

#include <algorithm>

#include "engine/Log.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/meta/IMetaCoinDisplay.h"
#include "game/meta/MetaManager.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/TextKeys.h"

namespace {

void ShowCoins(int metaCoins, bool animated, bool punchBag) {
  IMetaCoinDisplay* display = MetaManager::THIS ? MetaManager::THIS->coinDisplay : nullptr;
  if (!display) return;
  display->RefreshMetaCoins(metaCoins, animated);
  if (punchBag) display->PunchBag();
}

}  // namespace

bool ChestData::HasItem() const {
  return std::any_of(itemData.begin(), itemData.end(), [](const ChestItemData& item) { return item.count > 0; });
}

// The draw is between entries, not copies: with counts 4, 0 and 1 the candidates are positions 0
// and 2, each equally likely.
int ChestData::ExtractRandomItem(engine::Random& random) {
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < itemData.size(); ++i)
    if (itemData[i].count > 0) candidates.push_back(i);
  if (candidates.empty()) return -1;
  const std::size_t chosen = candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
  // Read before the erase below, which may remove this very entry.
  const int item = itemData[chosen].index;
  if (--itemData[chosen].count <= 0) itemData.erase(itemData.begin() + static_cast<std::ptrdiff_t>(chosen));
  return item;
}

// Merging into an existing entry keeps an item from being listed twice, which would double its
// chance in a draw.
void ChestData::AddItem(int itemIndex) {
  for (ChestItemData& item : itemData)
    if (item.index == itemIndex) {
      ++item.count;
      return;
    }
  itemData.push_back({itemIndex, 1});
}

void MetaGlobalPlayerData::Init(engine::Random& random) {
  const MetaManager* meta = MetaManager::THIS;
  if (!meta) engine::Log::Error("Meta inventory: the chest pools are made before the item database is published; they stay empty");
  chestDatas.clear();
  for (int tier = 0; tier < kChestTiers; ++tier) {
    ChestData chest;
    chest.name = LocalizationLanguage::THIS().GetText(TextKeys::kChestTierNames[static_cast<std::size_t>(tier)]);
    for (int type = static_cast<int>(MetaItemType::Ring); type <= static_cast<int>(MetaItemType::Bag) && meta; ++type) {
      const int item = meta->GetItemIndex(static_cast<MetaItemType>(type), static_cast<MetaItemSo::Rarity>(tier));
      if (item >= 0) chest.itemData.push_back({item, kCopiesPerItem});
    }
    // Pushed even when empty, so that a chest's position equals its tier and the loop below can
    // index all tiers.
    chestDatas.push_back(std::move(chest));
  }
  // Going upwards, each tier draws before the tier above adds to it, so an item drops one tier at
  // most. Middle tiers that can supply both draws lose two copies and gain two.
  for (int tier = 1; tier < kChestTiers; ++tier)
    for (int n = 0; n < 2; ++n) {
      const int item = chestDatas[static_cast<std::size_t>(tier)].ExtractRandomItem(random);
      if (item >= 0) chestDatas[static_cast<std::size_t>(tier - 1)].AddItem(item);
    }
}

MetaGlobalPlayerData* MetaGlobalPlayerData::Current() {
  const SaveManagerCore* saves = SaveManagerCore::THIS;
  if (!saves || !saves->SaveData) return nullptr;
  return saves->SaveData->globalPlayerData.get();
}

std::vector<SavedMetaItemData>& MetaGlobalPlayerData::UnequippedItems() {
  if (MetaGlobalPlayerData* current = Current()) return current->unequippedItems;
  // Emptied on every use, so nothing written into it survives.
  static std::vector<SavedMetaItemData> none;
  none.clear();
  engine::Log::Error("Meta inventory: no save is loaded; the bag is empty");
  return none;
}

bool MetaGlobalPlayerData::ConsumeMeta(int amount) {
  // A balance equal to the price is enough: 50 gems pay 50 and leave 0.
  if (metaCoins < amount) return false;
  metaCoins -= amount;
  ShowCoins(metaCoins, true, false);
  return true;
}

bool MetaGlobalPlayerData::GiveMeta(int amount) {
  metaCoins += amount;
  ShowCoins(metaCoins, false, false);
  return true;
}

void MetaGlobalPlayerData::AddMetaCoin(int count, bool bagTarget) {
  metaCoins += count;
  ShowCoins(metaCoins, true, bagTarget);
}

int MetaGlobalPlayerData::NextEmptyIndex() {
  const std::vector<SavedMetaItemData>& bag = UnequippedItems();
  for (std::size_t i = 0; i < bag.size(); ++i)
    if (bag[i].IsEmpty()) return static_cast<int>(i);
  // Also the result without a loaded save, since the bag is then an empty list; the caller below
  // therefore writes nothing.
  return -1;
}

int MetaGlobalPlayerData::Add2NextEmptyUnequippedInventory(std::string guid, int rarity, int level, bool fresh) {
  const int index = NextEmptyIndex();
  if (index >= 0) UnequippedItems()[static_cast<std::size_t>(index)].Set(std::move(guid), rarity, level, fresh);
  return index;
}

// The pointer refers into the bag itself and is invalid once the vector is resized.
std::pair<SavedMetaItemData*, int> MetaGlobalPlayerData::FirstUnequippedItem() {
  for (std::size_t i = 0; i < unequippedItems.size(); ++i)
    if (!unequippedItems[i].IsEmpty()) return {&unequippedItems[i], static_cast<int>(i)};
  return {nullptr, -1};
}

int MetaGlobalPlayerData::FreshCount() const {
  int count = 0;
  // Goes by the flag alone, so a cell must lose it when emptied or it still counts.
  for (const SavedMetaItemData& cell : unequippedItems)
    if (cell.fresh) ++count;
  return count;
}

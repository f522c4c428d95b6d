/*
 * Keeps the gem balance and the bag of unequipped items, and passes each balance change made here
 * to the coin display, if there is one. UnequippedItems and the slot search built on it go through
 * Current(), the record of the loaded save, while FirstUnequippedItem and FreshCount read this
 * object's own cells.
 */
#include "game/meta/MetaGlobalPlayerData.h"

#include "engine/Log.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/meta/IMetaCoinDisplay.h"
#include "game/meta/MetaManager.h"

namespace {

void ShowCoins(int metaCoins, bool animated, bool punchBag) {
  IMetaCoinDisplay* display = MetaManager::THIS ? MetaManager::THIS->coinDisplay : nullptr;
  if (!display) return;
  display->RefreshMetaCoins(metaCoins, animated);
  if (punchBag) display->PunchBag();
}

}  // namespace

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
  // Checked before subtracting, so a refused purchase changes nothing: 5 gems against a price of 8
  // returns false and leaves 5.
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
  return -1;
}

// Fills an existing empty cell and never grows the bag. With a full bag, or no save loaded, it
// returns -1 and the item is not stored, so the caller must check the result.
int MetaGlobalPlayerData::Add2NextEmptyUnequippedInventory(std::string guid, int rarity, int level, bool fresh) {
  const int index = NextEmptyIndex();
  if (index >= 0) UnequippedItems()[static_cast<std::size_t>(index)].Set(std::move(guid), rarity, level, fresh);
  return index;
}

std::pair<SavedMetaItemData*, int> MetaGlobalPlayerData::FirstUnequippedItem() {
  for (std::size_t i = 0; i < unequippedItems.size(); ++i)
    if (!unequippedItems[i].IsEmpty()) return {&unequippedItems[i], static_cast<int>(i)};
  return {nullptr, -1};
}

// Goes by the flag alone and does not test whether a cell is empty.
int MetaGlobalPlayerData::FreshCount() const {
  int count = 0;
  for (const SavedMetaItemData& cell : unequippedItems)
    if (cell.fresh) ++count;
  return count;
}

/*
 * Reads and edits the cells of one owner's equipment and of the shared bag, and sums the equipped
 * items' bonuses. Indexed calls resolve a list and flag to a cell through one bounds check, which
 * logs a miss, so moves, level-ups and removals report Failed without touching anything. Merging
 * rests on a single pairwise test, used by moves and by the searches for partners. Edits do not
 * refresh the buff totals; they change when CalculateBuffValues is next called.
 */
#include "game/meta/SavedMetaInventoryData.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "game/meta/MetaGlobalPlayerData.h"
#include "game/meta/MetaItemDatabaseSo.h"
#include "game/meta/MetaManagerExtensions.h"

// The bag is not a member: an edit made to it through one owner is seen by every other owner.
std::vector<SavedMetaItemData>& SavedMetaInventoryData::List(bool equipped) {
  return equipped ? equippedItems : MetaGlobalPlayerData::UnequippedItems();
}

SavedMetaItemData* SavedMetaInventoryData::Find(int index, bool equipped) {
  std::vector<SavedMetaItemData>& list = List(equipped);
  if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(index)];
  engine::Log::Error("SavedMetaInventoryData: no ", equipped ? "equipment" : "bag", " cell ", index, " (",
                     list.size(), " cells); nothing is read or changed");
  return nullptr;
}

SavedMetaItemData& SavedMetaInventoryData::Get(int index, bool equipped) {
  if (SavedMetaItemData* cell = Find(index, equipped)) return *cell;
  // Emptied at every miss, so what a caller wrote into it earlier is never read back.
  outside_ = SavedMetaItemData{};
  return outside_;
}

SavedMetaItemData& SavedMetaInventoryData::GetFromEquipped(int index) { return Get(index, true); }

SavedMetaItemData& SavedMetaInventoryData::GetFromUnequipped(int index) { return Get(index, false); }

// Cells are told apart by address, not by content: a copy of a cell would count as a partner of
// its own original. The test is symmetric, so the order of the two arguments does not matter.
bool SavedMetaInventoryData::CanMerge(const SavedMetaItemData& from, const SavedMetaItemData& to) {
  return !from.guid.empty() && !to.guid.empty() && from.guid == to.guid && &from != &to && from.level == to.level &&
         from.level < MetaItemDatabaseSo::kLevelCount;
}

bool SavedMetaInventoryData::CanMerge(int fromIndex, bool fromEquipped, int toIndex, bool toEquipped) {
  const SavedMetaItemData* from = Find(fromIndex, fromEquipped);
  const SavedMetaItemData* to = Find(toIndex, toEquipped);
  return from && to && CanMerge(*from, *to);
}

MetaTransactionResult SavedMetaInventoryData::Transaction(int fromIndex, bool fromEquipped, int toIndex,
                                                          bool toEquipped, bool mergeIfSameGuid) {
  // Both cells are resolved before either is written, so one bad index leaves the other cell
  // intact.
  SavedMetaItemData* from = Find(fromIndex, fromEquipped);
  SavedMetaItemData* to = Find(toIndex, toEquipped);
  if (!from || !to) return MetaTransactionResult::Failed;
  SavedMetaItemData& source = *from;
  SavedMetaItemData& target = *to;
  MetaTransactionResult result = MetaTransactionResult::Switched;
  // Two level 1 cells with the same guid: the source rises to 2, the target is cleared, and the
  // swap below puts level 2 at the target. The merged item keeps the source's fresh flag. A cell
  // moved onto itself fails CanMerge, skips the swap and reports Switched.
  if (mergeIfSameGuid && CanMerge(source, target)) {
    source.level = std::min(source.level + 1, MetaItemDatabaseSo::kLevelCount);
    target.Clear();
    result = MetaTransactionResult::Merged;
  }
  // Either way the cells trade places: after a merge the upgraded item sits at the target and the
  // source is the emptied cell.
  if (&source != &target) std::swap(source, target);
  return result;
}

MetaTransactionResult SavedMetaInventoryData::LevelUp(int index, bool equipped, int amount) {
  SavedMetaItemData* cell = Find(index, equipped);
  if (!cell) return MetaTransactionResult::Failed;
  // Capped at kLevelCount, so a surplus in the amount is lost.
  cell->level = std::min(cell->level + amount, MetaItemDatabaseSo::kLevelCount);
  return MetaTransactionResult::LeveledUp;
}

MetaTransactionResult SavedMetaInventoryData::Remove(int index, bool equipped) {
  SavedMetaItemData* cell = Find(index, equipped);
  if (!cell) return MetaTransactionResult::Failed;
  // The cell is emptied but stays in its list, so the indices of the other cells remain valid.
  cell->Clear();
  return MetaTransactionResult::Sold;
}

// Pass the cell itself rather than a copy when the item lies in the searched list; otherwise its
// own index is returned too.
std::vector<int> SavedMetaInventoryData::GetMergables(const SavedMetaItemData& item, bool fromEquipped) {
  std::vector<int> indices;
  std::vector<SavedMetaItemData>& list = List(fromEquipped);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (CanMerge(item, list[i])) indices.push_back(static_cast<int>(i));
  return indices;
}

SavedMetaInventoryData::MergablePair SavedMetaInventoryData::GetNextMergableItems() {
  std::vector<SavedMetaItemData>& bag = MetaGlobalPlayerData::UnequippedItems();
  for (std::size_t i = 0; i < bag.size(); ++i) {
    if (bag[i].IsEmpty()) continue;
    for (std::size_t j = 0; j < equippedItems.size(); ++j)
      if (!equippedItems[j].IsEmpty() && CanMerge(bag[i], equippedItems[j]))
        return {static_cast<int>(i), false, static_cast<int>(j), true};
  }
  // Reached only when no bag item fits the equipment. The inner loop may start at 0: CanMerge
  // rejects the cell itself, and a match at a lower index would already have been found from that
  // side.
  for (std::size_t i = 0; i < bag.size(); ++i) {
    if (bag[i].IsEmpty()) continue;
    for (std::size_t j = 0; j < bag.size(); ++j)
      if (!bag[j].IsEmpty() && CanMerge(bag[i], bag[j])) return {static_cast<int>(i), false, static_cast<int>(j), false};
  }
  return {};
}

// The returned reference is to the member, so the next call overwrites what a caller still holds.
const std::vector<float>& SavedMetaInventoryData::CalculateBuffValues() {
  // The cache is rebuilt at its full length, so a record saved with fewer entries reads as sound.
  FinalBuffedValues.assign(kBuffTypeCount, 0.0f);
  for (const SavedMetaItemData& cell : equippedItems) {
    if (cell.IsEmpty()) continue;
    const MetaItemSo* item = MetaManagerExtensions::SO(cell.guid);
    if (!item) {
      engine::Log::Error("Meta inventory: equipped item '", cell.guid, "' is not in the item database; it adds nothing");
      continue;
    }
    for (const MetaItemSo::BuffInfo& buff : item->buffInfo) {
      const int type = static_cast<int>(buff.buffType);
      // A buff type outside the array is skipped; several items with the same type add up.
      if (type >= 0 && type < kBuffTypeCount) FinalBuffedValues[static_cast<std::size_t>(type)] += buff.GetFinalValue(cell.level);
    }
  }
  return FinalBuffedValues;
}

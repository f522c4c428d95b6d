#pragma once
#include <vector>

#include "game/meta/MetaTransactionResult.h"
#include "game/meta/SavedMetaItemData.h"

// The equipment of one owner (the hero, all workers, all farms, the locked placeholder) and the
// buff values its items add up to. A cell is addressed by an index and a flag `equipped`: true is
// this owner's `equippedItems`, false the bag shared by all owners
// (`MetaGlobalPlayerData::UnequippedItems`). An index outside its list is the caller's fault: it is
// logged and changes nothing (reads see an empty cell, moves and level-ups report Failed).
class SavedMetaInventoryData {
 public:
  /// One entry per buff type.
  static constexpr int kBuffTypeCount = 6;

  // Two cells that can merge, as the merge tutorial points at them; indices are −1 for none.
  struct MergablePair {
    int fromIndex = -1;
    bool fromEquipped = false;
    int toIndex = -1;
    bool toEquipped = false;
    bool Found() const { return fromIndex >= 0; }
  };

  virtual ~SavedMetaInventoryData() = default;

  /// The cell, or an empty stand-in outside the list (what is written into it is dropped).
  SavedMetaItemData& Get(int index, bool equipped);
  /// The cell, or none (logged) outside the list.
  SavedMetaItemData* Find(int index, bool equipped);
  SavedMetaItemData& GetFromEquipped(int index);
  SavedMetaItemData& GetFromUnequipped(int index);
  bool IsFresh(int index, bool equipped) { return Get(index, equipped).fresh; }
  void SetFresh(int index, bool equipped, bool state) { Get(index, equipped).fresh = state; }
  bool IsAtMaxLevel(int index, bool equipped) { return Get(index, equipped).Maxed(); }

  /// Two different cells holding the same item at the same level below the highest.
  static bool CanMerge(const SavedMetaItemData& from, const SavedMetaItemData& to);
  bool CanMerge(int fromIndex, bool fromEquipped, int toIndex, bool toEquipped);

  /// Moves the source cell's item onto the target cell. When `mergeIfSameGuid` and the two can
  /// merge, the item one level higher ends at the target and the source is empty (`Merged`);
  /// otherwise the two cells trade places (`Switched`, also onto an empty cell). Never fails.
  MetaTransactionResult Transaction(int fromIndex, bool fromEquipped, int toIndex, bool toEquipped,
                                    bool mergeIfSameGuid);
  /// Raises the cell's level by `amount`, never past the highest level.
  MetaTransactionResult LevelUp(int index, bool equipped, int amount);
  /// Empties the cell (the caller credits the sale).
  MetaTransactionResult Remove(int index, bool equipped);

  /// Every index of the owner's equipment (`fromEquipped`) or of the bag whose cell can merge
  /// with `item`, ascending.
  std::vector<int> GetMergables(const SavedMetaItemData& item, bool fromEquipped);
  /// The first bag item that can merge into this owner's equipment, else the first two bag items
  /// that can merge with each other, else none.
  MergablePair GetNextMergableItems();

  /// Recomputes `FinalBuffedValues` from the equipped items and returns it. A cell whose item
  /// is not in the database adds nothing (and is logged).
  const std::vector<float>& CalculateBuffValues();

  /// One cell per equipment slot, in slot order; the length comes from the authored save.
  std::vector<SavedMetaItemData> equippedItems;
  /// Summed bonuses of the equipped items per buff type, recomputed from the items.
  std::vector<float> FinalBuffedValues = std::vector<float>(kBuffTypeCount, 0.0f);

 private:
  std::vector<SavedMetaItemData>& List(bool equipped);

  /// What Get hands out for an index outside the list; not saved.
  SavedMetaItemData outside_;
};

#pragma once
#include <string>

#include "game/meta/MetaGuid.h"

// One inventory cell of the meta layer: the item (by guid) and its level.
class SavedMetaItemData {
 public:
  void Set(std::string itemGuid, int itemRarity, int itemLevel, bool isFresh) {
    guid = std::move(itemGuid);
    rarity = itemRarity;
    level = itemLevel;
    fresh = isFresh;
  }
  /// Empties the cell. The new-item flag goes with the item, so an emptied cell never counts
  /// towards the bag's badge; the rarity copy stays as it was.
  void Clear() {
    guid.clear();
    level = 0;
    fresh = false;
  }
  bool IsValid() const { return !guid.empty(); }
  bool IsEmpty() const { return guid.empty(); }
  bool Maxed() const { return level > 2; }

  /// The item's stable identity; "" is an empty cell.
  MetaGuid guid;
  /// A copy of the item's rarity written by chests; −1 when only the guid was known.
  int rarity = -1;
  /// 1..3 for an occupied cell, 0 once cleared.
  int level = 0;
  /// Not touched since it arrived (drives the new-item badge).
  bool fresh = false;
};

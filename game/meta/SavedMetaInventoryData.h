#pragma once
#include <vector>

#include "game/meta/SavedMetaItemData.h"

// The equipment of one owner (the hero, all workers, all farms, the locked placeholder) and the
// buff values its items add up to.
class SavedMetaInventoryData {
 public:
  /// One entry per buff type.
  static constexpr int kBuffTypeCount = 6;

  virtual ~SavedMetaInventoryData() = default;

  /// One cell per equipment slot, in slot order; the length comes from the authored save.
  std::vector<SavedMetaItemData> equippedItems;
  /// Summed bonuses of the equipped items per buff type, recomputed from the items.
  std::vector<float> FinalBuffedValues = std::vector<float>(kBuffTypeCount, 0.0f);
};

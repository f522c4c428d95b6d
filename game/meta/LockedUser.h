#pragma once
#include <vector>

#include "game/meta/IUser.h"

// The placeholder owner the inventory screen shows while the workers or the farms do not exist
// in the current world: no portrait, no stats, every value 0.
class LockedUser : public IUser {
 public:
  /// `inventory` is the save's placeholder inventory; it must outlive this owner.
  explicit LockedUser(SavedMetaInventoryData& inventory) : inventory_(&inventory) {}

  bool IsDummy() const override { return true; }
  SavedMetaInventoryData& InventoryData() override { return *inventory_; }
  void SetUserImage(engine::Image&) override {}
  void OnBuffParametersChanged(const std::vector<BuffPair>&) override {}
  std::string GetUserName() override;
  int GetLevel() override { return 0; }
  float GetFinalValue(MetaItemSo::BuffType, float) override { return 0.0f; }
  float GetBuffValue(MetaItemSo::BuffType) override { return 0.0f; }
  float GetBaseValue(MetaItemSo::BuffType) override { return 0.0f; }
  std::vector<MetaItemSo::BuffType> AvailableBuffTypes() const override { return {MetaItemSo::BuffType::Capacity}; }

 private:
  SavedMetaInventoryData* inventory_;
};

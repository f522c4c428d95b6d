#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/meta/IUser.h"

// All farms as one owner of equipment (they share one inventory), with the farms' stat formulas.
// Only speed and capacity apply to farms.
class FarmUser : public IUser {
 public:
  /// `inventory` is the save's farm inventory; it must outlive this owner.
  explicit FarmUser(SavedMetaInventoryData& inventory) : inventory_(&inventory) {}

  bool IsDummy() const override { return false; }
  SavedMetaInventoryData& InventoryData() override { return *inventory_; }
  void SetUserImage(engine::Image& image) override;
  /// Has the rooms refreshed.
  void OnBuffParametersChanged(const std::vector<BuffPair>& previousBuffPairs) override;
  std::string GetUserName() override;
  /// The farm type value + 1.
  int GetLevel() override { return farmType + 1; }
  /// The fixed farm table: 1 for every type but capacity, which is 4.
  float GetBaseValue(MetaItemSo::BuffType buffType) override;
  std::vector<MetaItemSo::BuffType> AvailableBuffTypes() const override {
    return {MetaItemSo::BuffType::Speed, MetaItemSo::BuffType::Capacity};
  }

  /// Multiplies the farms' production speed.
  float ProductionSpeedFactor();
  /// What a farm holds before it must be emptied.
  float Capacity();

  int farmType = 0;
  engine::Sprite portrait;
  /// Asks the world to refresh its rooms.
  std::function<void()> refreshRooms;

 private:
  SavedMetaInventoryData* inventory_;
};

#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/meta/IUser.h"

// All workers as one owner of equipment (they share one inventory), with the workers' stat
// formulas. The barracks keep the worker's tool and base stats up to date.
class MinionUser : public IUser {
 public:
  /// `inventory` is the save's worker inventory; it must outlive this owner.
  explicit MinionUser(SavedMetaInventoryData& inventory) : inventory_(&inventory) {}

  bool IsDummy() const override { return false; }
  SavedMetaInventoryData& InventoryData() override { return *inventory_; }
  void SetUserImage(engine::Image& image) override;
  /// Re-announces health when it changed, then has the rooms refreshed.
  void OnBuffParametersChanged(const std::vector<BuffPair>& previousBuffPairs) override;
  std::string GetUserName() override;
  /// The workers' tool type + 1.
  int GetLevel() override { return toolType + 1; }
  /// Damage and attack rate: the worker's base; capacity: its base capacity; others 1.
  float GetBaseValue(MetaItemSo::BuffType buffType) override;
  std::vector<MetaItemSo::BuffType> AvailableBuffTypes() const override { return AllBuffTypes(); }

  int MaxHealth();
  /// Per hit.
  float Damage();
  /// The walking speed figure.
  float Speed();
  /// Attack cycles per second.
  float HitRate();
  float Vision();
  int Capacity();

  /// The workers' tool type value.
  int toolType = 0;
  float baseDamage = 0.25f;
  float baseHitRate = 1.0f;
  float baseCapacity = 0.0f;
  engine::Sprite portrait;
  /// Tells every worker its maximum health changed.
  std::function<void()> reannounceHealth;
  /// Asks the world to refresh its rooms (they show what the workers carry).
  std::function<void()> refreshRooms;

 private:
  SavedMetaInventoryData* inventory_;
};

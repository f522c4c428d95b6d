#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/meta/IUser.h"

class PlayerData;

// The hero as an owner of equipment, with the hero's stat formulas. The hero keeps the state the
// base values depend on (form, level, capacity) up to date; the stats are read at every use.
class PlayerUser : public IUser {
 public:
  /// `record` is the hero's saved record; it must outlive this owner.
  explicit PlayerUser(PlayerData& record) : record_(&record) {}

  bool IsDummy() const override { return false; }
  SavedMetaInventoryData& InventoryData() override;
  void SetUserImage(engine::Image& image) override;
  void OnBuffParametersChanged(const std::vector<BuffPair>& previousBuffPairs) override;
  /// The name of the hero's current tool.
  std::string GetUserName() override;
  /// Tool type + 1.
  int GetLevel() override;
  float GetBaseValue(MetaItemSo::BuffType buffType) override;
  std::vector<MetaItemSo::BuffType> AvailableBuffTypes() const override { return AllBuffTypes(); }

  float BaseDamage();
  float BaseSpeed() const { return powerfulForm ? 4.0f : 1.0f; }
  float BaseVision() const { return cinematicLevel ? 99.0f : 1.0f; }
  /// Hit points: 500 in the opening cinematic.
  int MaxHealth();
  /// Per hit: 25 in the opening cinematic.
  float FinalDamage();
  /// The joystick's speed figure.
  float FinalSpeed();
  /// Attack cycles per second.
  float FinalHitRate();
  float FinalVision();
  int CumulativeCapacity();

  /// The hero's starting hit points.
  static constexpr float kBaseHealth = 3.0f;

  /// The opening cinematic's world is loaded.
  bool cinematicLevel = false;
  /// The hero is in its powerful special form.
  bool powerfulForm = false;
  /// The current level (age) index, 1-based.
  int levelIndex = 1;
  /// The cumulative capacity of the world's tools up to the current one.
  float baseCapacity = 0.0f;
  /// Shown on the inventory screen.
  engine::Sprite portrait;
  /// The hero's reaction to changed buffs.
  std::function<void(const std::vector<BuffPair>&)> onBuffParametersChanged;

 private:
  PlayerData* record_;
};

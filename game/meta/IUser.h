#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/meta/MetaGlobalPlayerData.h"
#include "game/meta/MetaItemSo.h"
#include "game/meta/MetaTransactionResult.h"
#include "game/meta/SavedMetaInventoryData.h"
#include "game/meta/SavedMetaItemData.h"

namespace engine {
class Image;
}

// An owner of equipment: the hero, all workers together, all farms together, or the placeholder
// shown while the workers or farms do not exist yet. The inventory screen works on any owner
// through this contract; the units read their stats through it.
class IUser {
 public:
  /// The order in which the inventory screen cycles owners.
  enum class UserType : int { Player = 0, Worker = 1, Farm = 2 };
  using TransactionResult = MetaTransactionResult;
  /// A buff that changed and the value it had before.
  using BuffPair = std::pair<MetaItemSo::BuffType, float>;

  using SavedMetaItemData = ::SavedMetaItemData;
  using SavedMetaInventoryData = ::SavedMetaInventoryData;
  using MetaGlobalPlayerData = ::MetaGlobalPlayerData;
  using ChestData = ::ChestData;
  using ChestItemData = ::ChestItemData;

  /// Highest item level.
  static constexpr int MaxLevel = 3;
  /// Equipment cells an owner can have.
  static constexpr int MaxItemCount = 4;

  virtual ~IUser() = default;

  /// True only for the placeholder owner.
  virtual bool IsDummy() const = 0;
  /// The owner's equipment in the save record (replace it by assigning through the reference).
  virtual SavedMetaInventoryData& InventoryData() = 0;
  /// Puts the owner's portrait into an image of the inventory screen.
  virtual void SetUserImage(engine::Image& image) = 0;
  /// Called after the owner's buffs changed, with each changed buff and its previous value.
  virtual void OnBuffParametersChanged(const std::vector<BuffPair>& previousBuffPairs) = 0;
  /// The owner's name in the player's language.
  virtual std::string GetUserName() = 0;
  /// The number on the owner's level bar.
  virtual int GetLevel() = 0;
  /// Base value plus the items' bonus scaled by `buffInGameMultiplier`.
  virtual float GetFinalValue(MetaItemSo::BuffType buffType, float buffInGameMultiplier);
  /// The items' summed bonus for `buffType` (as last computed by CalculateBuffValues).
  virtual float GetBuffValue(MetaItemSo::BuffType buffType);
  /// The owner's value without items.
  virtual float GetBaseValue(MetaItemSo::BuffType buffType) = 0;
  /// The buff types that apply to this owner (the stats shown for it), in display order.
  virtual std::vector<MetaItemSo::BuffType> AvailableBuffTypes() const = 0;
};

/// All six buff types in enumeration order.
std::vector<MetaItemSo::BuffType> AllBuffTypes();

#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "game/foundation/Singleton.h"
#include "game/meta/MetaItemDatabaseSo.h"

struct SaveData;
class IMetaCoinDisplay;

// The meta inventories of the hero, the workers and the farms, and the buffs they give: owns the
// item database and its guid lookup.
class MetaManager : public Singleton<MetaManager> {
 public:
  /// Prepares the manager of the scene from the published game data's item database and returns
  /// the instance to publish (the scene's own; null when the scene has none).
  static MetaManager* Init(MetaManager* sceneInstance);

  /// Replaces the database and rebuilds the guid lookup in list order. Items without a guid, or
  /// with a guid already taken, are left out of the lookup (the loader reports them).
  void SetDatabase(MetaItemDatabaseSo database);
  const MetaItemDatabaseSo& Database() const { return database_; }
  /// False until a database without errors was set: inventories are then never emptied for
  /// items the lookup does not know, since that would be the content's fault, not the save's.
  bool DatabaseLoaded() const { return databaseLoaded_; }

  /// The item of `guid`, or null.
  const MetaItemSo* Find(std::string_view guid) const;
  /// `metaItems[index]`, or null outside the list.
  const MetaItemSo* ItemAt(int index) const;
  /// `assetIndex` of the first item in database order with this type and rarity, or −1.
  int GetItemIndex(MetaItemSo::Type type, MetaItemSo::Rarity rarity) const;

  /// Empties every cell of `save` (bag and all owners' equipment) whose item the database does
  /// not know, and every empty cell that still carries a level or the new-item flag (what a null
  /// guid leaves behind); each is logged. Returns how many cells were emptied. Does nothing
  /// while no sound database is loaded.
  int ValidateInventories(SaveData& save) const;
  /// Run at every world load: ValidateInventories, then CalculateBuffValues for the hero, the
  /// workers and the farms.
  void CalculateAllBuffValues(SaveData& save) const;

  /// Guid → item, filled in database order.
  std::map<std::string, const MetaItemSo*, std::less<>> MetaItemDictionary;
  /// Where the gem balance is shown; none until the interface layer sets one.
  IMetaCoinDisplay* coinDisplay = nullptr;

 private:
  MetaItemDatabaseSo database_;
  bool databaseLoaded_ = false;
};

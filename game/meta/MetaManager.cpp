/*
 * Turns the item JSON of the game data into a guid lookup, then uses that lookup to clean the item
 * cells of a save and rebuild its buff totals. Init parses the database and hands it to
 * SetDatabase, which fills the lookup. CalculateAllBuffValues validates first and sums afterwards,
 * so the database has to be set before it runs.
 */
#include "game/meta/MetaManager.h"

#include "engine/Log.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveData.h"

MetaManager* MetaManager::Init(MetaManager* sceneInstance) {
  if (!sceneInstance) return nullptr;
  const GameData* data = SSingleton<GameData>::THIS;
  // The manager is returned even without a database: callers then get null items, unless a
  // database was set earlier, rather than no manager at all.
  if (!data || data->metaItemDatabase.is_null()) {
    engine::Log::Error("MetaManager: the game data has no item database; no item can be equipped");
    return sceneInstance;
  }
  const auto source = data->sources.find("metaItemDatabase");
  const std::string file = source != data->sources.end() ? source->second : "content/items.json";
  MetaItemDatabaseSo database;
  const std::vector<std::string> errors = MetaItemDatabaseSo::LoadFrom(data->metaItemDatabase, file, database);
  for (const std::string& error : errors) engine::Log::Error("MetaManager: ", error);
  sceneInstance->SetDatabase(std::move(database));
  // SetDatabase has just set the flag to true, so the outcome of the parse must be stored after
  // that call. With errors, the items that could be read are still found by guid, but saved cells
  // are not emptied.
  sceneInstance->databaseLoaded_ = errors.empty();
  return sceneInstance;
}

void MetaManager::SetDatabase(MetaItemDatabaseSo database) {
  database_ = std::move(database);
  databaseLoaded_ = true;
  // The map holds pointers into database_.metaItems, so it is rebuilt with every new database.
  // Adding or removing items in that vector later would leave the pointers dangling.
  MetaItemDictionary.clear();
  for (const MetaItemSo& item : database_.metaItems)
    if (!item.guid.empty()) MetaItemDictionary.emplace(item.guid, &item);
}

const MetaItemSo* MetaManager::Find(std::string_view guid) const {
  const auto it = MetaItemDictionary.find(guid);
  return it != MetaItemDictionary.end() ? it->second : nullptr;
}

const MetaItemSo* MetaManager::ItemAt(int index) const {
  if (index < 0 || index >= static_cast<int>(database_.metaItems.size())) return nullptr;
  return &database_.metaItems[static_cast<std::size_t>(index)];
}

// The result is the authored assetIndex, not the loop position; the two are sure to agree only
// when the database loaded without errors.
int MetaManager::GetItemIndex(MetaItemSo::Type type, MetaItemSo::Rarity rarity) const {
  for (const MetaItemSo& item : database_.metaItems)
    if (item.type == type && item.rarity == rarity) return item.assetIndex;
  return -1;
}

namespace {

int ValidateCells(const MetaManager& manager, std::vector<SavedMetaItemData>& cells, const char* where) {
  int cleared = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    SavedMetaItemData& cell = cells[i];
    if (cell.IsEmpty()) {
      // An empty cell with level 0 and no flag is left alone and not counted. One with level 2
      // goes on to Clear, as does a cell whose guid is unknown.
      if (cell.level == 0 && !cell.fresh) continue;
      engine::Log::Warning("Meta inventory: ", where, " cell ", i, " has no item but level ", cell.level,
                           cell.fresh ? " and the new-item flag" : "", "; emptied");
    } else if (!manager.Find(cell.guid)) {
      engine::Log::Warning("Meta inventory: ", where, " cell ", i, " holds item '", cell.guid,
                           "', which is not in the item database; emptied");
    } else {
      continue;
    }
    cell.Clear();
    ++cleared;
  }
  return cleared;
}

}  // namespace

int MetaManager::ValidateInventories(SaveData& save) const {
  if (!databaseLoaded_) {
    engine::Log::Warning("Meta inventory: no sound item database; saved items are kept unchecked");
    return 0;
  }
  int cleared = 0;
  // Parts of the save that are null are skipped. The counts of all five lists add up: one cell
  // emptied in the bag and two on the hero return 3.
  if (save.globalPlayerData) cleared += ValidateCells(*this, save.globalPlayerData->unequippedItems, "bag");
  if (save.playerData) cleared += ValidateCells(*this, save.playerData->savedMetaInventoryData.equippedItems, "hero");
  if (save.workerMetaInventoryData) cleared += ValidateCells(*this, save.workerMetaInventoryData->equippedItems, "worker");
  if (save.farmMetaInventoryData) cleared += ValidateCells(*this, save.farmMetaInventoryData->equippedItems, "farm");
  if (save.dummyInventoryData) cleared += ValidateCells(*this, save.dummyInventoryData->equippedItems, "locked");
  return cleared;
}

void MetaManager::CalculateAllBuffValues(SaveData& save) const {
  // Unknown items have to be gone before the sums, or CalculateBuffValues would log an error for
  // each one still equipped. The "locked" inventory is validated above but gets no totals here.
  ValidateInventories(save);
  if (save.playerData) save.playerData->savedMetaInventoryData.CalculateBuffValues();
  if (save.workerMetaInventoryData) save.workerMetaInventoryData->CalculateBuffValues();
  if (save.farmMetaInventoryData) save.farmMetaInventoryData->CalculateBuffValues();
}

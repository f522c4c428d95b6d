/*
 * Answers item questions by guid or index without making each caller check for a manager. SO does
 * that check and the lookup; Name, Rarity and Type build on it and turn a null item into an empty
 * string or nullopt.
 */
#include "game/meta/MetaManagerExtensions.h"

#include "game/meta/MetaManager.h"
#include "game/ui/LocalizationLanguage.h"

namespace MetaManagerExtensions {

// The pointer leads into the manager's own database, so it must not be kept across a SetDatabase
// call.
const MetaItemSo* SO(std::string_view guid) { return MetaManager::THIS ? MetaManager::THIS->Find(guid) : nullptr; }

const MetaItemSo* Item(int index) { return MetaManager::THIS ? MetaManager::THIS->ItemAt(index) : nullptr; }

std::string Name(const SavedMetaItemData& record) {
  const MetaItemSo* item = SO(record.guid);
  return item ? LocalizationLanguage::THIS().GetText(item->title) : std::string();
}

std::optional<MetaItemSo::Rarity> Rarity(std::string_view guid) {
  const MetaItemSo* item = SO(guid);
  return item ? std::optional(item->rarity) : std::nullopt;
}

std::optional<MetaItemSo::Type> Type(std::string_view guid) {
  const MetaItemSo* item = SO(guid);
  return item ? std::optional(item->type) : std::nullopt;
}

}  // namespace MetaManagerExtensions

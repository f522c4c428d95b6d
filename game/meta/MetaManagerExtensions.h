#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/meta/MetaItemSo.h"
#include "game/meta/SavedMetaItemData.h"

// Lookups of the meta layer through the published MetaManager. Each answers "none" when no
// manager is published or the item is unknown, so a stale guid never reads a wrong item.
namespace MetaManagerExtensions {

/// The definition of `guid`, or null.
const MetaItemSo* SO(std::string_view guid);
/// `metaItems[index]`, or null.
const MetaItemSo* Item(int index);
/// The cell's item name in the player's language; "" for an empty or unknown cell.
std::string Name(const SavedMetaItemData& record);
std::optional<MetaItemSo::Rarity> Rarity(std::string_view guid);
std::optional<MetaItemSo::Type> Type(std::string_view guid);

}  // namespace MetaManagerExtensions

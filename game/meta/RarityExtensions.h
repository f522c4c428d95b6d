#pragma once
#include <string>
#include <string_view>

#include "game/meta/MetaItemSo.h"

// Names of item rarities.
namespace RarityExtensions {

/// Localisation key of `rarity`'s name; "" for a value outside the rarities.
std::string_view Key(MetaItemSo::Rarity rarity);
/// The rarity's name in the player's language; "" for a value outside the rarities.
std::string ToCustomString(MetaItemSo::Rarity rarity);

}  // namespace RarityExtensions

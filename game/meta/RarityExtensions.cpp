/*
 * Finds a rarity's display name in two steps: Key picks a text key by the enum's number, and
 * ToCustomString has the localisation translate it.
 */
#include "game/meta/RarityExtensions.h"

#include <array>

#include "game/ui/LocalizationLanguage.h"

namespace RarityExtensions {

std::string_view Key(MetaItemSo::Rarity rarity) {
  // Entry i belongs to the rarity with value i: Mythical is 5 and reads keys[5]. A new rarity
  // needs its key at the matching position.
  static constexpr std::array<std::string_view, 8> keys{"putong", "youliang", "xiyou",    "shishi",
                                                        "chuanqi", "shenhua", "huangmiu", "heike"};
  // A number cast to the enum may lie outside the table; 8 gives an empty key, and ToCustomString
  // then skips the text lookup.
  const int index = static_cast<int>(rarity);
  return index >= 0 && index < static_cast<int>(keys.size()) ? keys[static_cast<std::size_t>(index)] : std::string_view{};
}

std::string ToCustomString(MetaItemSo::Rarity rarity) {
  const std::string_view key = Key(rarity);
  return key.empty() ? std::string() : LocalizationLanguage::THIS().GetText(key);
}

}  // namespace RarityExtensions

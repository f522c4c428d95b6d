/*
 * Numbers the item kinds and lists their names in the same order, so names[3] is "Bag" just as Bag
 * is 3.
 */
#pragma once
#include "game/foundation/EnumNames.h"

// The kind of an equipment item.
enum class MetaItemType : int {
  Ring = 0,
  Book = 1,
  Gem = 2,
  Bag = 3,
  Orb = 4,
  Fertilizer = 5,
};

template <>
struct EnumTraits<MetaItemType> {
  static constexpr std::array<std::string_view, 6> names{"Ring", "Book", "Gem", "Bag", "Orb", "Fertilizer"};
};

#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/EnumNames.h"
#include "game/meta/MetaItemType.h"

// One authored equipment item: its identity, kind, rarity and the bonuses it gives per level.
// Loaded with the game data and never changed while the game runs.
struct MetaItemSo {
  using Type = MetaItemType;

  enum class Rarity : int { Common = 0, Good = 1, Rare = 2, Epic = 3, Legendary = 4, Mythical = 5, Absurd = 6, Hacker = 7 };

  /// The stat a bonus adds to; also the index into an owner's `FinalBuffedValues`.
  enum class BuffType : int { Damage = 0, AttackRate = 1, Health = 2, VisionRange = 3, Speed = 4, Capacity = 5 };

  // One bonus of an item: `values[k - 1]` is the bonus at item level k.
  struct BuffInfo {
    BuffType buffType{BuffType::Damage};
    std::vector<float> values{};

    /// The bonus at `level` (1 … 3); a level outside the authored values reads 0, so a damaged
    /// cell can never read past the table.
    float GetFinalValue(int level) const;

    template <class V>
    void Fields(V& v) {
      v("buffType", buffType);
      v("values", values);
    }
  };

  /// Position in the database list and index of the item's icon; `metaItems[assetIndex]` is this.
  int assetIndex{0};
  /// Stable identity; saves refer to items by this string only.
  std::string guid{};
  /// Localisation key of the item's name.
  std::string title{};
  Type type{Type::Ring};
  Rarity rarity{Rarity::Common};
  std::vector<BuffInfo> buffInfo{};

  template <class V>
  void Fields(V& v) {
    v("assetIndex", assetIndex);
    v("guid", guid);
    v("title", title);
    v("type", type);
    v("rarity", rarity);
    v("buffInfo", buffInfo);
  }
};

template <>
struct EnumTraits<MetaItemSo::Rarity> {
  static constexpr std::array<std::string_view, 8> names{"Common", "Good",     "Rare",   "Epic",
                                                         "Legendary", "Mythical", "Absurd", "Hacker"};
};

template <>
struct EnumTraits<MetaItemSo::BuffType> {
  static constexpr std::array<std::string_view, 6> names{"Damage", "AttackRate", "Health",
                                                         "VisionRange", "Speed", "Capacity"};
};

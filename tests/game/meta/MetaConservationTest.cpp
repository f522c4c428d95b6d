// Random sequences of moves, merges, level-ups and sales over the bag and two owners' equipment,
// checked against what the rules promise after every step: a switch keeps every item where it
// is counted, a merge turns two copies of level L into one of level L + 1, a level-up only raises
// a level, a sale removes exactly one item, and no cell ever holds a level outside 1 … 3.
#include <gtest/gtest.h>

#include <map>

#include "MetaFixture.h"
#include "engine/Random.h"
#include "game/meta/MetaManagerExtensions.h"

namespace {

using metatest::MetaFixture;
using Result = MetaTransactionResult;
using Key = std::pair<MetaItemType, MetaItemSo::Rarity>;

// Items by type and rarity, and their worth in level-one copies (a level-L item is 2^(L-1)).
struct Totals {
  std::map<Key, int> items;
  std::map<Key, int> worth;
  bool operator==(const Totals&) const = default;
};

class MetaConservationTest : public MetaFixture {
 protected:
  // Cell `index` of the list named by `list`: 0 the bag, 1 the hero, 2 the workers.
  struct Place {
    int list;
    int index;
  };

  SavedMetaInventoryData& Owner(int list) { return list == 2 ? *save->workerMetaInventoryData : Hero(); }
  SavedMetaItemData& At(Place p) { return p.list == 0 ? Bag(p.index) : Owner(p.list).equippedItems[static_cast<std::size_t>(p.index)]; }
  Place RandomPlace(engine::Random& random) {
    const int list = random.Range(0, 3);
    return {list, random.Range(0, list == 0 ? kBagCells : kEquipmentCells)};
  }

  Totals Count() {
    Totals totals;
    auto add = [&](const SavedMetaItemData& cell) {
      if (cell.IsEmpty()) {
        EXPECT_EQ(cell.level, 0);
        EXPECT_FALSE(cell.fresh);
        return;
      }
      EXPECT_GE(cell.level, 1);
      EXPECT_LE(cell.level, 3);
      const MetaItemSo* item = MetaManagerExtensions::SO(cell.guid);
      const Key key{item->type, item->rarity};
      ++totals.items[key];
      totals.worth[key] += 1 << (cell.level - 1);
    };
    for (const SavedMetaItemData& cell : Global().unequippedItems) add(cell);
    for (const SavedMetaItemData& cell : Hero().equippedItems) add(cell);
    for (const SavedMetaItemData& cell : save->workerMetaInventoryData->equippedItems) add(cell);
    return totals;
  }

  void Fill(engine::Random& random) {
    static const char* guids[] = {"sword-ring", "war-book", "life-gem", "deep-bag"};
    for (int list = 0; list < 3; ++list) {
      for (int i = 0; i < (list == 0 ? kBagCells : kEquipmentCells); ++i) {
        if (random.Chance(0.25f)) continue;
        // Few kinds and low levels, so merges happen often.
        At({list, i}).Set(guids[random.Range(0, 2)], 0, random.Range(1, 3), random.Chance(0.5f));
      }
    }
  }
};

TEST_F(MetaConservationTest, RandomSequencesKeepItemsAsTheRulesSay) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::Random random(seed);
    for (int i = 0; i < kBagCells; ++i) Bag(i).Clear();
    for (int list = 1; list < 3; ++list)
      for (SavedMetaItemData& cell : Owner(list).equippedItems) cell.Clear();
    Fill(random);
    Totals expected = Count();

    for (int step = 0; step < 200 && !HasFailure(); ++step) {
      const Place from = RandomPlace(random);
      const int kind = random.Range(0, 10);
      if (kind < 7) {
        const Place to = RandomPlace(random);
        const bool merge = random.Chance(0.8f);
        const SavedMetaItemData source = At(from);
        const SavedMetaItemData target = At(to);
        // Owner moves only ever name that owner's equipment (or the bag) on both ends.
        const int owner = from.list != 0 ? from.list : (to.list != 0 ? to.list : 1);
        if ((from.list != 0 && from.list != owner) || (to.list != 0 && to.list != owner)) continue;
        const Result result = Owner(owner).Transaction(from.index, from.list != 0, to.index, to.list != 0, merge);
        const bool sameCell = from.list == to.list && from.index == to.index;
        const bool canMerge = merge && !sameCell && !source.IsEmpty() && source.guid == target.guid &&
                              source.level == target.level && source.level < 3;
        ASSERT_EQ(result, canMerge ? Result::Merged : Result::Switched);
        if (canMerge) {
          const MetaItemSo* item = MetaManagerExtensions::SO(source.guid);
          --expected.items[{item->type, item->rarity}];
          EXPECT_TRUE(At(from).IsEmpty());
          EXPECT_EQ(At(to).level, source.level + 1);
        } else if (!sameCell) {
          EXPECT_EQ(At(from).guid, target.guid);
          EXPECT_EQ(At(to).guid, source.guid);
        }
      } else if (kind < 9) {
        const SavedMetaItemData before = At(from);
        if (before.IsEmpty()) continue;
        const int amount = random.Range(1, 3);
        ASSERT_EQ(Owner(from.list == 2 ? 2 : 1).LevelUp(from.index, from.list != 0, amount), Result::LeveledUp);
        const int after = std::min(before.level + amount, 3);
        EXPECT_EQ(At(from).level, after);
        const MetaItemSo* item = MetaManagerExtensions::SO(before.guid);
        expected.worth[{item->type, item->rarity}] += (1 << (after - 1)) - (1 << (before.level - 1));
      } else {
        const SavedMetaItemData before = At(from);
        ASSERT_EQ(Owner(from.list == 2 ? 2 : 1).Remove(from.index, from.list != 0), Result::Sold);
        if (!before.IsEmpty()) {
          const MetaItemSo* item = MetaManagerExtensions::SO(before.guid);
          --expected.items[{item->type, item->rarity}];
          expected.worth[{item->type, item->rarity}] -= 1 << (before.level - 1);
        }
      }
      Totals now = Count();
      std::erase_if(expected.items, [](const auto& e) { return e.second == 0; });
      std::erase_if(expected.worth, [](const auto& e) { return e.second == 0; });
      ASSERT_EQ(now.items, expected.items) << "step " << step;
      ASSERT_EQ(now.worth, expected.worth) << "step " << step;
    }
  }
}

}  // namespace

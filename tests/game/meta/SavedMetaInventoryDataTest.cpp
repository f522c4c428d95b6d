/*
 * Exercises an owner's inventory: moving, merging, levelling and removing items, finding pairs to
 * merge, and summing buffs. Its calls name a cell by an index and a flag, false for the shared bag
 * and true for the owner's equipment, so one method can work across both lists. The tests set
 * cells directly, make one call through Hero(), and read the cells back. A table of cases covers
 * moves within the bag, and the single tests cover equipment, flags, bad indexes and the buff
 * cache.
 */
#include "game/meta/SavedMetaInventoryData.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "MetaFixture.h"

namespace {

using metatest::MetaFixture;
using Result = MetaTransactionResult;

struct Cell {
  std::string guid;
  int level;
};

// One move from bag cell 0 onto bag cell 1.
struct MoveCase {
  // Becomes the test's name suffix, so it must be unique in the table and hold nothing but
  // letters, digits and underscores.
  const char* name;
  Cell from;
  Cell to;
  // Permission to merge, not a demand: where the rules forbid a merge, the move is a switch even
  // when this is true.
  bool mergeIfSameGuid;
  Result result;
  Cell fromAfter;
  Cell toAfter;
};

// GoogleTest finds this overload by argument type and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface supplies just the parameter; the test base class comes through MetaFixture.
class MetaTransactionTest : public MetaFixture, public testing::WithParamInterface<MoveCase> {};

TEST_P(MetaTransactionTest, MovesMergesOrSwitchesAsTheRulesSay) {
  const MoveCase& c = GetParam();
  Bag(0).Set(c.from.guid, 0, c.from.level, false);
  Bag(1).Set(c.to.guid, 0, c.to.level, false);
  EXPECT_EQ(Hero().Transaction(0, false, 1, false, c.mergeIfSameGuid), c.result);
  EXPECT_EQ(Bag(0).guid, c.fromAfter.guid);
  EXPECT_EQ(Bag(0).level, c.fromAfter.level);
  EXPECT_EQ(Bag(1).guid, c.toAfter.guid);
  EXPECT_EQ(Bag(1).level, c.toAfter.level);
}

// A merge needs permission, equal guids and equal levels below 3: two at level 2 leave one at
// level 3 and an empty source, while two at level 3 switch. When equal items switch, both cells
// look the same as before, so the result code alone tells a switch from a move that did nothing.
INSTANTIATE_TEST_SUITE_P(
    Moves, MetaTransactionTest,
    testing::Values(
        MoveCase{"TwoLevelOnesMergeAtTheTarget", {"sword-ring", 1}, {"sword-ring", 1}, true, Result::Merged, {"", 0}, {"sword-ring", 2}},
        MoveCase{"TwoLevelTwosMergeToThree", {"sword-ring", 2}, {"sword-ring", 2}, true, Result::Merged, {"", 0}, {"sword-ring", 3}},
        MoveCase{"LevelThreesSwitchInstead", {"sword-ring", 3}, {"sword-ring", 3}, true, Result::Switched, {"sword-ring", 3}, {"sword-ring", 3}},
        MoveCase{"DifferentLevelsNeverMerge", {"sword-ring", 1}, {"sword-ring", 2}, true, Result::Switched, {"sword-ring", 2}, {"sword-ring", 1}},
        MoveCase{"DifferentItemsSwap", {"sword-ring", 1}, {"life-gem", 1}, true, Result::Switched, {"life-gem", 1}, {"sword-ring", 1}},
        MoveCase{"OntoAnEmptyCellIsASwitch", {"sword-ring", 2}, {"", 0}, true, Result::Switched, {"", 0}, {"sword-ring", 2}},
        MoveCase{"WithoutMergingEqualItemsSwap", {"sword-ring", 1}, {"sword-ring", 1}, false, Result::Switched, {"sword-ring", 1}, {"sword-ring", 1}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

class InventoryTest : public MetaFixture {};

TEST_F(InventoryTest, MergeFromTheBagIntoAnEquipmentSlotLeavesTheBagCellEmptyAndUnbadged) {
  // The source carries the new-item flag, so the checks below show that merging clears it; a flag
  // left on an emptied cell could keep the badge count at 1.
  Bag(2).Set("war-book", 1, 1, true);
  Hero().equippedItems[1].Set("war-book", 1, 1, false);
  EXPECT_EQ(Hero().Transaction(2, false, 1, true, true), Result::Merged);
  EXPECT_EQ(Hero().GetFromEquipped(1).level, 2);
  EXPECT_TRUE(Bag(2).IsEmpty());
  EXPECT_FALSE(Bag(2).fresh);
  EXPECT_EQ(Global().FreshCount(), 0);
}

TEST_F(InventoryTest, ACellNeverMergesWithItself) {
  Bag(0).Set("sword-ring", 0, 1, false);
  // A cell matches itself in guid and level, so without this exclusion a drop back onto the same
  // cell could merge one copy with itself. The move still counts as Switched, not Failed.
  EXPECT_FALSE(Hero().CanMerge(0, false, 0, false));
  EXPECT_EQ(Hero().Transaction(0, false, 0, false, true), Result::Switched);
  EXPECT_EQ(Bag(0).guid, "sword-ring");
  EXPECT_EQ(Bag(0).level, 1);
}

TEST_F(InventoryTest, ClearingACellDropsItsNewItemFlagAndFreshCountReadsOnlyTheBag) {
  Bag(0).Set("sword-ring", 0, 1, true);
  Bag(3).Set("life-gem", 0, 1, true);
  // A third flagged item, but in the equipment: the count below stays at 2.
  Hero().equippedItems[0].Set("deep-bag", 2, 1, true);
  EXPECT_EQ(Global().FreshCount(), 2);
  EXPECT_EQ(Hero().Remove(0, false), Result::Sold);
  EXPECT_FALSE(Bag(0).fresh);
  EXPECT_EQ(Bag(0).level, 0);
  EXPECT_EQ(Bag(0).rarity, 0);  // the copy of the rarity is left as it was
  EXPECT_EQ(Global().FreshCount(), 1);
}

TEST_F(InventoryTest, LevelUpStopsAtTheHighestLevel) {
  Bag(0).Set("sword-ring", 0, 2, false);
  EXPECT_EQ(Hero().LevelUp(0, false, 1), Result::LeveledUp);
  EXPECT_TRUE(Hero().IsAtMaxLevel(0, false));
  // Level 3 plus 5 stays at 3; the amount is capped, not refused.
  Hero().LevelUp(0, false, 5);
  EXPECT_EQ(Bag(0).level, 3);
}

TEST_F(InventoryTest, AnIndexOutsideItsListIsALoggedNoOpThatChangesNoCell) {
  engine::ScopedLogCapture logs;
  Bag(0).Set("sword-ring", 0, 1, true);
  Hero().equippedItems[0].Set("sword-ring", 0, 1, false);
  // Copies, not references, so the loops at the end compare against the state before the bad
  // calls.
  const std::vector<SavedMetaItemData> bag = Global().unequippedItems;
  const std::vector<SavedMetaItemData> equipped = Hero().equippedItems;

  // kBagCells is the first index past the end and -1 the one before the start, so both edges of
  // each range get tried.
  EXPECT_TRUE(Hero().Get(kBagCells, false).IsEmpty());
  EXPECT_TRUE(Hero().GetFromEquipped(-1).IsEmpty());
  Hero().SetFresh(kBagCells, false, true);
  // Get returns a cell that can be written even for a bad index. What is written there must not
  // reach a real cell or show up in a later bad read.
  Hero().Get(-1, true).Set("life-gem", 0, 3, true);
  EXPECT_FALSE(Hero().IsFresh(kBagCells, false)) << "a write outside the list is never read back";
  EXPECT_FALSE(Hero().IsAtMaxLevel(-1, true));
  EXPECT_FALSE(Hero().CanMerge(0, false, kBagCells, false));
  // Here the source is valid and the target is not; the next call turns that round. Both ends must
  // be checked before either cell is touched.
  EXPECT_EQ(Hero().Transaction(0, false, kBagCells, false, true), Result::Failed);
  EXPECT_EQ(Hero().Transaction(-1, true, 0, true, true), Result::Failed);
  EXPECT_EQ(Hero().LevelUp(kBagCells + 3, false, 1), Result::Failed);
  EXPECT_EQ(Hero().Remove(-1, false), Result::Failed);

  // Comparing sizes first catches a list that grew to fit the bad index, and keeps the loop inside
  // both vectors.
  EXPECT_EQ(Global().unequippedItems.size(), bag.size());
  for (std::size_t i = 0; i < bag.size(); ++i)
    EXPECT_TRUE(Global().unequippedItems[i].guid == bag[i].guid && Global().unequippedItems[i].level == bag[i].level &&
                Global().unequippedItems[i].fresh == bag[i].fresh)
        << "bag cell " << i;
  for (std::size_t i = 0; i < equipped.size(); ++i)
    EXPECT_TRUE(Hero().equippedItems[i].guid == equipped[i].guid && Hero().equippedItems[i].level == equipped[i].level)
        << "equipment cell " << i;
  EXPECT_NE(logs.Text().find("no bag cell " + std::to_string(kBagCells)), std::string::npos) << logs.Text();
  EXPECT_NE(logs.Text().find("no equipment cell -1"), std::string::npos);
}

TEST_F(InventoryTest, MergablesAndTheTutorialPairPreferABagItemThatFitsTheEquipment) {
  Bag(1).Set("life-gem", 0, 1, false);
  Bag(2).Set("sword-ring", 0, 1, false);
  Bag(4).Set("sword-ring", 0, 1, false);
  Bag(5).Set("sword-ring", 0, 2, false);
  // Cell 2 is not its own partner, cell 5 has the wrong level and cell 1 another item, which
  // leaves cell 4. The flag picks the list searched, and the equipment is still empty.
  EXPECT_EQ(Hero().GetMergables(Bag(2), false), (std::vector<int>{4}));
  EXPECT_EQ(Hero().GetMergables(Bag(2), true), std::vector<int>{});

  SavedMetaInventoryData::MergablePair pair = Hero().GetNextMergableItems();
  EXPECT_EQ(std::tie(pair.fromIndex, pair.fromEquipped, pair.toIndex, pair.toEquipped),
            std::make_tuple(2, false, 4, false));

  Hero().equippedItems[2].Set("life-gem", 0, 1, false);
  // The sword-ring pair in cells 2 and 4 is still there, but the bag's life-gem now matches
  // equipment slot 2, and that pair is returned with the equipment as its target.
  pair = Hero().GetNextMergableItems();
  EXPECT_EQ(std::tie(pair.fromIndex, pair.fromEquipped, pair.toIndex, pair.toEquipped),
            std::make_tuple(1, false, 2, true));

  // One equipped life-gem remains, and with no partner there is no pair.
  for (int i = 0; i < kBagCells; ++i) Bag(i).Clear();
  EXPECT_FALSE(Hero().GetNextMergableItems().Found());
}

TEST_F(InventoryTest, BuffValuesSumTheEquippedItemsAtTheirLevels) {
  // With nothing equipped the result still has all six entries, so callers can index by buff type
  // without checking the size.
  EXPECT_EQ(Hero().CalculateBuffValues(), std::vector<float>(6, 0.0f));

  Hero().equippedItems[0].Set("sword-ring", 0, 2, false);  // Damage 2.5
  Hero().equippedItems[1].Set("war-book", 1, 1, false);    // Damage 1, Speed 2
  Hero().equippedItems[3].Set("deep-bag", 2, 3, false);    // Capacity 6
  Bag(0).Set("life-gem", 0, 3, false);                      // in the bag: counts for nobody
  const std::vector<float>& values = Hero().CalculateBuffValues();
  // Entry 0 adds both damage sources, 2.5 + 1 = 3.5, and the war-book also feeds entry 4, so one
  // item can raise several buffs.
  EXPECT_FLOAT_EQ(values[0], 3.5f);
  EXPECT_FLOAT_EQ(values[4], 2.0f);
  EXPECT_FLOAT_EQ(values[5], 6.0f);
  EXPECT_FLOAT_EQ(values[2], 0.0f);
}

TEST_F(InventoryTest, BuffValuesSkipUnknownItemsAndRebuildAShortCache) {
  engine::ScopedLogCapture log;
  // One stale entry where six are needed: the call must resize the cache and drop the 9, not add
  // to it.
  Hero().FinalBuffedValues = {9.0f};
  Hero().equippedItems[0].Set("removed-item", 0, 1, false);
  Hero().equippedItems[1].Set("deep-bag", 2, 1, false);
  const std::vector<float>& values = Hero().CalculateBuffValues();
  ASSERT_EQ(values.size(), 6u);
  // The unknown item adds nothing and is logged, and the loop goes on to the deep-bag behind it,
  // whose level 1 gives the 2.
  EXPECT_EQ(values, (std::vector<float>{0, 0, 0, 0, 0, 2}));
  EXPECT_TRUE(log.Contains("removed-item"));
}

}  // namespace

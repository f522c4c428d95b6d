/*
 * Checks the player-wide record: the gem balance and what it tells its display, the bag's cells,
 * the free chest count, and the chest pool's draws. The gem tests hook a recording display into
 * the manager, so each change of balance can be compared with the refresh it caused. The bag tests
 * fill cells through the fixture and then ask the record about them.
 */
#include "game/meta/MetaGlobalPlayerData.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "MetaFixture.h"
#include "game/meta/IMetaCoinDisplay.h"

namespace {

using metatest::MetaFixture;

// Records what the gem display was told.
struct RecordingDisplay : IMetaCoinDisplay {
  void RefreshMetaCoins(int metaCoins, bool animated) override { shown.emplace_back(metaCoins, animated); }
  void PunchBag() override { ++punches; }
  std::vector<std::pair<int, bool>> shown;
  int punches = 0;
};

class MetaCoinsTest : public MetaFixture {
 protected:
  void SetUp() override {
    MetaFixture::SetUp();
    manager.coinDisplay = &display;
    // Set on the field directly, which bypasses the display, so its record starts empty.
    Global().metaCoins = 10;
  }
  RecordingDisplay display;
};

TEST_F(MetaCoinsTest, PayingTheWholeBalanceLeavesZeroAndTooLittleChangesNothing) {
  // One gem more than the balance: the payment is refused whole, with no partial deduction and no
  // refresh.
  EXPECT_FALSE(Global().ConsumeMeta(11));
  EXPECT_EQ(Global().GetMetaCoinCount(), 10);
  EXPECT_TRUE(display.shown.empty());
  EXPECT_TRUE(Global().CanAfford(10));
  EXPECT_TRUE(Global().ConsumeMeta(10));
  EXPECT_EQ(Global().GetMetaCoinCount(), 0);
  EXPECT_EQ(display.shown, (std::vector<std::pair<int, bool>>{{0, true}}));
}

TEST_F(MetaCoinsTest, GrantsShowAtOnceAndLandingGemsCountUpAndPunchTheBag) {
  EXPECT_TRUE(Global().GiveMeta(5));
  Global().AddMetaCoin(1, true);
  Global().AddMetaCoin(1, false);
  EXPECT_EQ(Global().GetMetaCoinCount(), 17);
  // The balance runs 10 + 5 = 15, then 16, then 17. The grant is shown without animation and both
  // single gems with it, whichever flag they pass; the flag does not reach the display as its
  // animated value.
  EXPECT_EQ(display.shown, (std::vector<std::pair<int, bool>>{{15, false}, {16, true}, {17, true}}));
  EXPECT_EQ(display.punches, 1);
}

class BagTest : public MetaFixture {};

TEST_F(BagTest, ChestItemsGoToTheFirstEmptyCellUntilTheBagIsFull) {
  Bag(0).Set("sword-ring", 0, 1, false);
  EXPECT_EQ(MetaGlobalPlayerData::Add2NextEmptyUnequippedInventory("life-gem", 0, 1, true), 1);
  EXPECT_EQ(Bag(1).guid, "life-gem");
  EXPECT_TRUE(Bag(1).fresh);
  // Cell 0 was set by hand and cell 1 by the call above, so starting at 2 fills exactly the cells
  // that are left.
  for (int i = 2; i < kBagCells; ++i) MetaGlobalPlayerData::Add2NextEmptyUnequippedInventory("deep-bag", 2, 1, true);
  EXPECT_FALSE(MetaGlobalPlayerData::HasUnequippedEmptySpace());
  const std::vector<SavedMetaItemData> before = Global().unequippedItems;
  // A full bag answers -1 and overwrites nothing, which the comparison with the copy confirms.
  EXPECT_EQ(MetaGlobalPlayerData::Add2NextEmptyUnequippedInventory("war-book", 1, 1, true), -1);
  for (int i = 0; i < kBagCells; ++i) EXPECT_EQ(Bag(i).guid, before[static_cast<std::size_t>(i)].guid);
}

TEST_F(BagTest, FirstUnequippedItemAndFreeChests) {
  EXPECT_EQ(Global().FirstUnequippedItem(), (std::pair<SavedMetaItemData*, int>{nullptr, -1}));
  Bag(3).Set("deep-bag", 2, 1, false);
  // The pointer is to the bag's own cell, not to a copy, so a caller can change the item through
  // it.
  EXPECT_EQ(Global().FirstUnequippedItem(), (std::pair<SavedMetaItemData*, int>{&Bag(3), 3}));
  EXPECT_FALSE(Global().HasFreeChest());
  Global().secondChestCount = 2;
  EXPECT_EQ(Global().FreeChestCount(), 2);
  EXPECT_TRUE(Global().HasFreeChest());
}

TEST(MetaGlobalPlayerDataRecord, ANewRecordHandsOutBagBookGemRingFirst) {
  EXPECT_EQ(MetaGlobalPlayerData{}.typeOrder,
            (std::vector<MetaItemType>{MetaItemType::Bag, MetaItemType::Book, MetaItemType::Gem, MetaItemType::Ring}));
}

TEST(ChestPool, CopiesLeaveOneAtATimeAndAnEmptiedEntryGoes) {
  engine::Random random(7);
  ChestData tier;
  EXPECT_EQ(tier.ExtractRandomItem(random), -1) << "an empty tier gives nothing";
  tier.AddItem(3);
  tier.AddItem(3);
  tier.AddItem(9);
  // Three copies make two entries, since itemData holds one entry per item index with a count.
  ASSERT_EQ(tier.itemData.size(), 2u);
  EXPECT_EQ(tier.itemData[0].count, 2) << "a second copy joins its entry";
  std::vector<int> drawn;
  while (tier.HasItem()) drawn.push_back(tier.ExtractRandomItem(random));
  // Sorted because the draw order depends on the random generator; what matters is that each copy
  // comes out exactly once.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{3, 3, 9}));
  EXPECT_TRUE(tier.itemData.empty()) << "entries without copies are removed";
}

}  // namespace

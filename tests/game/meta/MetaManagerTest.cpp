/*
 * Covers the item database from loading to use: the error text for damaged JSON, the lookups, the
 * clean-up of saved cells and the buff totals. The loading tests need no fixture, as they parse
 * JSON built here into a local database. The others run on the fixture's four items and its save.
 * Validation and buff calculation take the save as an argument and change it in place, so the
 * tests read the results back from the same cells.
 */
#include "game/meta/MetaManager.h"

#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "engine/Log.h"
#include "engine/serialization/Serializer.h"
#include "game/foundation/SaveRecords.h"
#include "game/meta/MetaManagerExtensions.h"

namespace {

using metatest::MetaFixture;

// A sound item with the three level values the loader expects. Each case below starts from two of
// these and spoils at most one thing.
nlohmann::json ItemJson(int index, const std::string& guid) {
  return {{"assetIndex", index}, {"guid", guid}, {"title", "t" + guid}, {"type", "Ring"}, {"rarity", "Common"},
          {"buffInfo", {{{"buffType", "Damage"}, {"values", {1, 2, 3}}}}}};
}

struct DatabaseCase {
  const char* name;
  std::function<void(nlohmann::json& items)> damage;
  const char* error;  // nullptr: sound
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const DatabaseCase& c, std::ostream* out) { *out << c.name; }

class ItemDatabaseLoadTest : public testing::TestWithParam<DatabaseCase> {};

TEST_P(ItemDatabaseLoadTest, NamesTheFileAndKeyOfEachProblem) {
  nlohmann::json items = nlohmann::json::array({ItemJson(0, "a"), ItemJson(1, "b")});
  // The damage is done to the finished array before it is loaded, so a case can break one item in
  // relation to the other, such as a repeated guid.
  GetParam().damage(items);
  MetaItemDatabaseSo database;
  const auto errors = MetaItemDatabaseSo::LoadFrom({{"metaItems", items}}, "content/items.json", database);
  if (!GetParam().error) {
    EXPECT_TRUE(errors.empty()) << errors.front();
    return;
  }
  // One defect must give exactly one message, without follow-up errors from the same item.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemDatabaseLoadTest,
    testing::Values(
        DatabaseCase{"Sound", [](nlohmann::json&) {}, nullptr},
        DatabaseCase{"IndexNotItsPlace", [](nlohmann::json& i) { i[1]["assetIndex"] = 0; },
                     "content/items.json: metaItems[1].assetIndex: is 0, but the item sits at 1"},
        DatabaseCase{"DuplicateGuid", [](nlohmann::json& i) { i[1]["guid"] = "a"; },
                     "content/items.json: metaItems[1].guid: 'a' is used by an earlier item"},
        DatabaseCase{"NoGuid", [](nlohmann::json& i) { i[0].erase("guid"); },
                     "content/items.json: metaItems[0].guid: missing or empty"},
        DatabaseCase{"TwoLevelValues", [](nlohmann::json& i) { i[0]["buffInfo"][0]["values"] = {1, 2}; },
                     "content/items.json: metaItems[0].buffInfo[0].values: expected 3 values, one per level"},
        DatabaseCase{"UnknownBuff", [](nlohmann::json& i) { i[1]["buffInfo"][0]["buffType"] = "Luck"; },
                     "content/items.json: metaItems[1].buffInfo[0].buffType: unknown name 'Luck'"}),
    [](const testing::TestParamInfo<DatabaseCase>& info) { return std::string(info.param.name); });

class MetaManagerTest : public MetaFixture {};

TEST_F(MetaManagerTest, LooksItemsUpByGuidIndexAndTypeWithRarity) {
  // Compares addresses: the lookup must return the database's own entry, not a copy.
  EXPECT_EQ(MetaManagerExtensions::SO("life-gem"), &manager.Database().metaItems[2]);
  EXPECT_EQ(MetaManagerExtensions::SO("gone"), nullptr);
  EXPECT_EQ(MetaManagerExtensions::Item(3)->guid, "deep-bag");
  // The four items have indexes 0 to 3, so 4 is the first one out of range and gives null.
  EXPECT_EQ(MetaManagerExtensions::Item(4), nullptr);
  EXPECT_EQ(MetaManagerExtensions::Rarity("war-book"), MetaItemSo::Rarity::Good);
  EXPECT_EQ(MetaManagerExtensions::Type("gone"), std::nullopt);
  EXPECT_EQ(manager.GetItemIndex(MetaItemType::Bag, MetaItemSo::Rarity::Rare), 3);
  EXPECT_EQ(manager.GetItemIndex(MetaItemType::Bag, MetaItemSo::Rarity::Common), -1);
}

TEST_F(MetaManagerTest, AtLoadCellsOfUnknownItemsAreEmptiedAndLogged) {
  // The capture must exist before validation runs, or the messages checked at the end would be
  // missed.
  engine::ScopedLogCapture log;
  Bag(0).Set("life-gem", 0, 2, true);
  Bag(1).Set("retired-item", 3, 2, true);
  Hero().equippedItems[2].Set("retired-item", 3, 1, false);
  save->farmMetaInventoryData->equippedItems[3].Set("deep-bag", 2, 1, false);
  // Two cells are counted, bag cell 1 and hero cell 2. The known items in the bag and in the
  // farm's list have to survive.
  EXPECT_EQ(manager.ValidateInventories(*save), 2);
  EXPECT_EQ(Bag(0).guid, "life-gem");
  EXPECT_TRUE(Bag(1).IsEmpty());
  EXPECT_FALSE(Bag(1).fresh);
  EXPECT_TRUE(Hero().equippedItems[2].IsEmpty());
  EXPECT_EQ(save->farmMetaInventoryData->equippedItems[3].guid, "deep-bag");
  EXPECT_TRUE(log.Contains("bag cell 1 holds item 'retired-item'"));
  EXPECT_TRUE(log.Contains("hero cell 2"));
}

TEST_F(MetaManagerTest, ANullGuidInASaveFileReadsAsAnEmptyCellThatLoadEmpties) {
  RegisterSaveRecords();
  // Starts from the text the serializer itself writes, so the null guid cell is the one unusual
  // thing in the file.
  nlohmann::json file = nlohmann::json::parse(engine::serialization::Write(Global()));
  file["unequippedItems"][2] = {{"guid", nullptr}, {"rarity", 1}, {"level", 2}, {"fresh", true}};
  engine::ScopedLogCapture log;
  MetaGlobalPlayerData read;
  const engine::serialization::ReadResult result = engine::serialization::Read(file.dump(), read);
  ASSERT_TRUE(result) << result.error;
  *save->globalPlayerData = read;
  // The cell still carries level 2 and the fresh mark beside its null guid, so it counts as one
  // cell to empty. Left alone, it would keep adding to the count of fresh items.
  EXPECT_EQ(manager.ValidateInventories(*save), 1);
  EXPECT_EQ(Bag(2).level, 0);
  EXPECT_FALSE(Bag(2).fresh);
  EXPECT_EQ(Global().FreshCount(), 0);
  EXPECT_TRUE(log.Contains("null item guid"));
}

TEST_F(MetaManagerTest, WithoutASoundDatabaseSavedItemsAreKept) {
  // This manager never gets a database, so it knows no item at all. Emptying unknown cells here
  // would wipe the whole save, which is why the result must be 0 and the ring must stay.
  MetaManager unloaded;
  Bag(0).Set("sword-ring", 0, 1, false);
  engine::ScopedLogCapture log;
  EXPECT_EQ(unloaded.ValidateInventories(*save), 0);
  EXPECT_EQ(Bag(0).guid, "sword-ring");
}

TEST_F(MetaManagerTest, AWorldLoadRecomputesEveryRealOwnersBuffs) {
  Hero().equippedItems[0].Set("sword-ring", 0, 3, false);
  save->workerMetaInventoryData->equippedItems[2].Set("life-gem", 0, 1, false);
  save->farmMetaInventoryData->equippedItems[1].Set("war-book", 1, 2, false);
  manager.CalculateAllBuffValues(*save);
  // Level L picks values[L - 1], and the total is stored at the buff's enum index. The ring at
  // level 3 gives Damage 4 at index 0, the gem at level 1 gives Health 1 at index 2, and the book
  // at level 2 gives Speed 3 at index 4.
  EXPECT_FLOAT_EQ(Hero().FinalBuffedValues[0], 4.0f);
  EXPECT_FLOAT_EQ(save->workerMetaInventoryData->FinalBuffedValues[2], 1.0f);
  EXPECT_FLOAT_EQ(save->farmMetaInventoryData->FinalBuffedValues[4], 3.0f);
}

}  // namespace

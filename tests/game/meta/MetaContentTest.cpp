// The shipped item database and the meta parts of the shipped first-launch save.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "game/foundation/GameData.h"
#include "game/meta/IUser.h"
#include "game/meta/MetaItemDatabaseSo.h"
#include "game/meta/MetaMenu.h"
#include "game/meta/RarityExtensions.h"

namespace {

// A file that cannot be opened leaves the stream failed, and parsing it throws, so a missing
// language file fails the test instead of reading as an empty one.
nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// The shipped content is read once for the whole suite and kept in static members. The tests share
// it, so they must only read it: a change made by one would show up in the next.
class MetaContentTest : public testing::Test {
 protected:
  // The database is parsed from JSON held inside data_, so the move into data_ has to come first.
  // Problems found in the items are stored rather than asserted here, and the first test reports
  // them.
  static void SetUpTestSuite() {
    GameDataLoad load = GameData::LoadFrom(GameData::DefaultContentDir());
    ASSERT_TRUE(load.data) << load.errors.front();
    data_ = std::move(load.data);
    errors_ = MetaItemDatabaseSo::LoadFrom(data_->metaItemDatabase, data_->sources["metaItemDatabase"], database_);
  }
  // Frees the loaded content when the suite ends instead of leaving it to static destruction at
  // exit.
  static void TearDownTestSuite() { data_.reset(); }

  static inline std::unique_ptr<GameData> data_;
  static inline MetaItemDatabaseSo database_;
  static inline std::vector<std::string> errors_;
};

TEST_F(MetaContentTest, EveryTypeAndRarityAChestCanGiveHasOneSoundItem) {
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  std::set<std::pair<MetaItemType, MetaItemSo::Rarity>> seen;
  for (const MetaItemSo& item : database_.metaItems) {
    // insert returns false in second when the pair is already in the set, which is how a duplicate
    // shows itself without a separate lookup.
    EXPECT_TRUE(seen.insert({item.type, item.rarity}).second) << item.title << " repeats its type and rarity";
    EXPECT_FALSE(item.buffInfo.empty()) << item.title;
    for (const MetaItemSo::BuffInfo& buff : item.buffInfo) {
      // Each level is worth more than the one before, so upgrading and merging always pay.
      EXPECT_GT(buff.values[0], 0.0f) << item.title;
      // The three values belong to levels 1 to 3, so together the checks demand 0 < values[0] <
      // values[1] < values[2]; equal neighbours fail too.
      EXPECT_LT(buff.values[0], buff.values[1]) << item.title;
      EXPECT_LT(buff.values[1], buff.values[2]) << item.title;
    }
  }
  // Walks the enum numbers from 0 up to Bag, so the types wanted here must be numbered without
  // gaps. A type numbered after Bag is not asked for.
  for (int type = 0; type <= static_cast<int>(MetaItemType::Bag); ++type)
    for (int rarity = 0; rarity < EnumCount<MetaItemSo::Rarity>(); ++rarity)
      EXPECT_TRUE(seen.contains({static_cast<MetaItemType>(type), static_cast<MetaItemSo::Rarity>(rarity)}))
          << EnumName(static_cast<MetaItemType>(type)) << " " << EnumName(static_cast<MetaItemSo::Rarity>(rarity));
}

TEST_F(MetaContentTest, HigherRaritiesNeverGiveLessOfTheSameBuff) {
  for (const MetaItemSo& a : database_.metaItems) {
    for (const MetaItemSo& b : database_.metaItems) {
      // Keeps only pairs of one type where a is strictly the lower rarity, so an item is not
      // compared with itself and no pair is checked twice.
      if (a.type != b.type || a.rarity >= b.rarity) continue;
      for (const MetaItemSo::BuffInfo& buffA : a.buffInfo) {
        for (const MetaItemSo::BuffInfo& buffB : b.buffInfo) {
          if (buffA.buffType == buffB.buffType) {
            // Index 2 is the top level, the only one compared. Equal values pass, and a buff that
            // the higher rarity does not have at all is not compared.
            EXPECT_LE(buffA.values[2], buffB.values[2]) << a.title << " " << b.title;
          }
        }
      }
    }
  }
}

TEST_F(MetaContentTest, EveryItemRarityAndOwnerNameHasAChineseAndAnEnglishText) {
  const auto folder = GameData::DefaultContentDir() / "localization";
  const nlohmann::json zh = ReadJson(folder / "zh.json")["language"];
  const nlohmann::json en = ReadJson(folder / "en.json")["language"];
  std::vector<std::string> keys{"suoyoudegongren", "suoyoudenongchang", "weijiesuo"};
  for (int r = 0; r < EnumCount<MetaItemSo::Rarity>(); ++r)
    keys.emplace_back(RarityExtensions::Key(static_cast<MetaItemSo::Rarity>(r)));
  // A number without a rarity name must give an empty key.
  EXPECT_EQ(RarityExtensions::Key(static_cast<MetaItemSo::Rarity>(8)), "");
  for (const std::string& key : keys) EXPECT_TRUE(zh.contains(key) && en.contains(key)) << key;
  for (const MetaItemSo& item : database_.metaItems)
    EXPECT_TRUE(zh.contains(item.title) && en.contains(item.title)) << item.title;
}

TEST_F(MetaContentTest, TheFirstLaunchSaveFitsTheEquipmentSlotsAndTheChestGuidance) {
  const SaveData& save = data_->defaultSaveData;
  // These pointers are dereferenced below, so a null one has to end the test here.
  ASSERT_TRUE(save.globalPlayerData && save.workerMetaInventoryData && save.farmMetaInventoryData && save.playerData);
  EXPECT_EQ(save.globalPlayerData->typeOrder,
            (std::vector<MetaItemType>{MetaItemType::Bag, MetaItemType::Book, MetaItemType::Gem, MetaItemType::Ring}));
  EXPECT_FALSE(save.globalPlayerData->unequippedItems.empty());
  const MetaMenu menu;
  // The hero's inventory sits by value inside the player data, while workers and farms have their
  // own pointers; the table brings all three to one raw pointer type that owns nothing.
  const std::pair<const SavedMetaInventoryData*, IUser::UserType> owners[] = {
      {&save.playerData->savedMetaInventoryData, IUser::UserType::Player},
      {save.workerMetaInventoryData.get(), IUser::UserType::Worker},
      {save.farmMetaInventoryData.get(), IUser::UserType::Farm}};
  // EquipSlotFor answers with a slot index or -1, so a result of 0 or more means that the type has
  // a slot.
  for (const auto& [inventory, type] : owners) {
    EXPECT_EQ(inventory->equippedItems.size(), static_cast<std::size_t>(IUser::MaxItemCount));
    // Every item type a chest gives has a slot for every owner.
    for (int t = 0; t <= static_cast<int>(MetaItemType::Bag); ++t)
      EXPECT_GE(MetaMenu::EquipSlotFor(menu.EquipmentTypes(type), static_cast<MetaItemType>(t)), 0);
  }
}

}  // namespace

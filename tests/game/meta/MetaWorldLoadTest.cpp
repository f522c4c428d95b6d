// The meta inventories as a booted game uses them: a saved cell naming an item the database does
// not know is emptied (and logged) when the save is read, and every world load recomputes the
// buffs of the hero, the workers and the farms from their equipped items, whatever the save held.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/meta/IUser.h"
#include "game/world/LevelManager.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"

namespace {

using B = MetaItemSo::BuffType;

nlohmann::json ItemJson(int index, const std::string& guid, const char* type, const char* buff,
                        std::vector<float> values) {
  return {{"assetIndex", index}, {"guid", guid},  {"title", guid},
          {"type", type},        {"rarity", "Common"}, {"buffInfo", {{{"buffType", buff}, {"values", values}}}}};
}

// One playable age and three items.
std::unique_ptr<GameData> OneAgeWithItems() {
  auto data = std::make_unique<GameData>();
  data->unitRules.resize(EnumCount<UnitType>());
  data->levels.resize(1);
  data->levels[0].worldShallowData.houseLevel = 1;
  HouseDatabase::HouseData row;
  row.minToolType = ToolType::Tool1;
  row.maxToolType = ToolType::Tool5;
  data->houseDatabase.datas.push_back(row);
  data->metaItemDatabase = {{"metaItems",
                             {ItemJson(0, "sword-ring", "Ring", "Damage", {1.0f, 2.5f, 4.0f}),
                              ItemJson(1, "deep-bag", "Bag", "Capacity", {2, 4, 6}),
                              ItemJson(2, "swift-book", "Book", "Speed", {1, 2, 3})}}};
  return data;
}

class MetaWorldLoadTest : public testing::Test {
 protected:
  std::unique_ptr<GameHost> Boot() {
    auto preferences = std::make_unique<engine::MemoryPreferences>();
    preferences->SetInt(GameManager::CinematicVersionKey(), 1);  // past the opening: boot loads the world
    std::unique_ptr<GameHost> host =
        GameHost::Assemble(engine::DataFolder(folder.Path()), OneAgeWithItems(), std::move(preferences),
                           TestServices::Make().services, std::make_shared<engine::ManualClock>());
    host->GetScene().Frame(1.0f / 60.0f);  // the game starts on its first frame
    return host;
  }
  void TearDown() override {
    LevelManager::CinematicLevel = false;
    LevelManager::currentWorldSaveData.reset();
  }
  static void Equip(SavedMetaInventoryData& owner, int slot, const std::string& guid, int level) {
    owner.equippedItems.resize(IUser::MaxItemCount);
    owner.equippedItems[static_cast<std::size_t>(slot)].Set(guid, 0, level, false);
    owner.FinalBuffedValues.assign(SavedMetaInventoryData::kBuffTypeCount, 9.0f);  // stale cache
  }
  static float Buff(const SavedMetaInventoryData& owner, B type) {
    return owner.FinalBuffedValues.at(static_cast<std::size_t>(type));
  }

  TempFolder folder;
  engine::ScopedLogCapture log;
};

TEST_F(MetaWorldLoadTest, BootEmptiesUnknownItemsAndEveryWorldLoadRecomputesTheOwnersBuffs) {
  {
    std::unique_ptr<GameHost> first = Boot();
    SaveData& save = *first->Saves().SaveData;
    save.globalPlayerData->unequippedItems.resize(4);
    save.globalPlayerData->unequippedItems[1].Set("retired-item", 2, 2, true);
    Equip(save.playerData->savedMetaInventoryData, 0, "sword-ring", 3);
    Equip(save.playerData->savedMetaInventoryData, 2, "retired-item", 1);
    Equip(*save.workerMetaInventoryData, 3, "deep-bag", 2);
    Equip(*save.farmMetaInventoryData, 1, "swift-book", 1);
    first->Saves().SaveAll();
  }

  std::unique_ptr<GameHost> host = Boot();
  SaveData& save = *host->Saves().SaveData;
  EXPECT_TRUE(save.globalPlayerData->unequippedItems[1].IsEmpty());
  EXPECT_FALSE(save.globalPlayerData->unequippedItems[1].fresh);
  EXPECT_TRUE(save.playerData->savedMetaInventoryData.equippedItems[2].IsEmpty());
  EXPECT_EQ(save.playerData->savedMetaInventoryData.equippedItems[0].guid, "sword-ring");
  EXPECT_TRUE(log.Contains("'retired-item', which is not in the item database"));

  // The world the boot loaded already counts the items, not the saved cache.
  const SavedMetaInventoryData& hero = save.playerData->savedMetaInventoryData;
  EXPECT_FLOAT_EQ(Buff(hero, B::Damage), 4.0f);
  EXPECT_FLOAT_EQ(Buff(hero, B::Capacity), 0.0f);
  EXPECT_FLOAT_EQ(Buff(*save.workerMetaInventoryData, B::Capacity), 4.0f);
  EXPECT_FLOAT_EQ(Buff(*save.workerMetaInventoryData, B::Damage), 0.0f);
  EXPECT_FLOAT_EQ(Buff(*save.farmMetaInventoryData, B::Speed), 1.0f);

  // Items changed between worlds count from the next load on.
  Equip(save.playerData->savedMetaInventoryData, 3, "deep-bag", 1);
  Equip(*save.farmMetaInventoryData, 1, "swift-book", 3);
  LevelManager::LoadCurrentWorld(false, false);
  EXPECT_FLOAT_EQ(Buff(hero, B::Damage), 4.0f);
  EXPECT_FLOAT_EQ(Buff(hero, B::Capacity), 2.0f);
  EXPECT_FLOAT_EQ(Buff(*save.farmMetaInventoryData, B::Speed), 3.0f);
  EXPECT_FLOAT_EQ(Buff(*save.farmMetaInventoryData, B::Capacity), 0.0f);
}

}  // namespace

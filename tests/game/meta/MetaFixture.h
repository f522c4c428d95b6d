/*
 * Gives the meta tests a world built wholly in memory. SetUp fills the database and the save and
 * swaps both singletons in, and TearDown puts the earlier pointers back, so one test leaves
 * nothing published for the next. The accessors return references into the save, so what a test
 * writes is what the code under test finds through the singletons. A derived fixture that
 * overrides SetUp must call this one before it touches the save.
 */
#pragma once
// A loaded save with a small item database, published as the meta layer's singletons while the
// fixture lives: a six-cell bag and four equipment cells per owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/meta/MetaManager.h"

namespace metatest {

// The title repeats the guid, so a test needs just one name per item. The index must equal the
// item's place in the database list.
inline MetaItemSo Item(int index, const std::string& guid, MetaItemSo::Type type, MetaItemSo::Rarity rarity,
                       std::vector<MetaItemSo::BuffInfo> buffs) {
  MetaItemSo item;
  item.assetIndex = index;
  item.guid = guid;
  item.title = guid;
  item.type = type;
  item.rarity = rarity;
  item.buffInfo = std::move(buffs);
  return item;
}

class MetaFixture : public testing::Test {
 protected:
  static constexpr int kBagCells = 6;
  static constexpr int kEquipmentCells = 4;

  void SetUp() override {
    using B = MetaItemSo::BuffType;
    using R = MetaItemSo::Rarity;
    MetaItemDatabaseSo database;
    database.metaItems = {
        Item(0, "sword-ring", MetaItemType::Ring, R::Common, {{B::Damage, {1.0f, 2.5f, 4.0f}}}),
        Item(1, "war-book", MetaItemType::Book, R::Good, {{B::Damage, {1.0f, 1.5f, 2.0f}}, {B::Speed, {2, 3, 4}}}),
        Item(2, "life-gem", MetaItemType::Gem, R::Common, {{B::Health, {1, 2, 3}}, {B::VisionRange, {3, 4, 5}}}),
        Item(3, "deep-bag", MetaItemType::Bag, R::Rare, {{B::Capacity, {2, 4, 6}}}),
    };
    manager.SetDatabase(std::move(database));
    // The earlier pointer is remembered before it is overwritten, as TearDown has no other way to
    // get it back.
    previousManager_ = MetaManager::THIS;
    MetaManager::THIS = &manager;

    save = std::make_shared<SaveData>();
    save->playerData = std::make_shared<PlayerData>();
    save->globalPlayerData = std::make_shared<MetaGlobalPlayerData>();
    save->workerMetaInventoryData = std::make_shared<SavedMetaInventoryData>();
    save->farmMetaInventoryData = std::make_shared<SavedMetaInventoryData>();
    save->dummyInventoryData = std::make_shared<SavedMetaInventoryData>();
    save->globalPlayerData->unequippedItems.resize(kBagCells);
    for (SavedMetaInventoryData* owner : {&Hero(), save->workerMetaInventoryData.get(), save->farmMetaInventoryData.get(),
                                          save->dummyInventoryData.get()})
      owner->equippedItems.resize(kEquipmentCells);
    // Shares ownership with the fixture's own pointer, so both names lead to the same record.
    saves.SaveData = save;
    previousSaves_ = SaveManagerCore::THIS;
    SaveManagerCore::THIS = &saves;
  }

  // The manager and saves members are destroyed after this runs; without the restore the
  // singletons would point at dead objects.
  void TearDown() override {
    MetaManager::THIS = previousManager_;
    SaveManagerCore::THIS = previousSaves_;
  }

  SavedMetaInventoryData& Hero() { return save->playerData->savedMetaInventoryData; }
  MetaGlobalPlayerData& Global() { return *save->globalPlayerData; }
  // The index is not checked, so it has to stay within 0 and kBagCells - 1.
  SavedMetaItemData& Bag(int index) { return Global().unequippedItems[static_cast<std::size_t>(index)]; }

  MetaManager manager;
  SaveManagerCore saves;
  std::shared_ptr<SaveData> save;

 private:
  MetaManager* previousManager_ = nullptr;
  SaveManagerCore* previousSaves_ = nullptr;
};

}  // namespace metatest

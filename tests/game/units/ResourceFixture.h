#pragma once
// The structure world with real resource nodes and fragments, built from the harvest's own
// templates: a resource table (Resource1 needs Tool1 and holds 20; its tool sets a floor of 10),
// fragment models served at once, a loaded player record at level 1 with a gem balance, and world
// links whose completion a test sets. No flights are published, so a fragment pays its receiver
// the moment it is collected.
#include <memory>
#include <vector>

#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/meta/MetaGlobalPlayerData.h"
#include "game/units/Fragment.h"
#include "game/units/FragmentExtension.h"
#include "game/units/HarvestTemplates.h"
#include "game/units/IResourceLinks.h"
#include "game/units/Resource.h"
#include "tests/game/world/StructureFixture.h"

// The house's range, and whether the house is done.
struct HarvestWorldLinks : FixedWorldLinks {
  bool houseComplete = false;
  bool IsHouseTotalComplete() const override { return houseComplete; }
};

struct ResourceFixture : StructureFixture {
  static constexpr int kCapacity = 20;
  static constexpr int kToolCapacity = 10;
  HarvestWorldLinks harvestLinks;
  SaveManagerCore saves;
  std::shared_ptr<SaveData> save = std::make_shared<SaveData>();

  void SetUp() override {
    StructureFixture::SetUp();
    RegisterHarvestTemplates(registry, "Unit/");
    for (Pool key : {Pool::Resource, Pool::Fragment}) {
      PoolManager::PoolData& entry = pools.poolDatas[static_cast<std::size_t>(key)];
      entry.prefab.assetReference = "Unit/" + std::string(PoolName(key));
      entry.lateLoad = false;
    }
    Author(Pool::FragmentMeta, [](engine::GameObject&) {}, false);
    Author(Pool::Fragment0, [](engine::GameObject&) {}, false);

    data.resourceDatabase.datas.resize(EnumCount<ResourceType>());
    data.resourceDatabase.datas[0].capacity = kCapacity;
    auto& rv = data.resourceDatabase.datas[static_cast<std::size_t>(ResourceType::ResourceRV1)];
    rv.capacity = kCapacity;
    rv.rvUnit = true;
    data.toolDatabase.datas.resize(EnumCount<ToolType>());
    for (auto& tool : data.toolDatabase.datas) tool.baseCapacity = kToolCapacity;
    SSingleton<VisualData>::THIS = &data.gameVisualData;

    save->level = 1;
    save->globalPlayerData = std::make_shared<MetaGlobalPlayerData>();
    saves.SaveData = save;
    SaveManagerCore::THIS = &saves;
    IWorldLinks::THIS = &harvestLinks;
  }
  void TearDown() override {
    IResourceLinks::THIS = nullptr;
    SaveManagerCore::THIS = nullptr;
    SSingleton<VisualData>::THIS = nullptr;
    StructureFixture::TearDown();
  }

  /// A bound world holding one discovered node of `type` with `current` stock, and its unit.
  Resource& Node(int current = kCapacity, int death = 0, ResourceType type = ResourceType::Resource1) {
    auto record = ResourceAt(2.0f, 0.0f, current);
    record->resourceType = type;
    record->death = death;
    Bind({record});
    Resource* node = Spawned<Resource>(record);
    EXPECT_NE(node, nullptr);
    return *node;
  }
  /// The node's record.
  static ResourceData& Record(Resource& node) { return *node.resourceData; }
  /// One hit of `damage` by the hero; true when absorbed.
  bool Hit(Resource& node, float damage) { return node.OnGetHitByOtherUnit(*hero, damage, damage, node.Position()); }
  int LiveFragments() const { return pools.LiveCount(Pool::Fragment); }
  /// Frames until every thrown fragment was collected (they live at most about a second).
  void LandFragments() { FramesUntil(120, [&] { return LiveFragments() == 0; }); }
  /// The device clock moves on by `seconds`, then one world tick runs.
  void TickAfter(double seconds) {
    clock->Advance(seconds);
    world->TickUnits();
  }
  int MetaCoins() const { return save->globalPlayerData->metaCoins; }
};

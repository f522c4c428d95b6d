#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/PoolManagerExtensions.h"
#include "game/world/RoomType.h"
#include "game/world/UnitType.h"

namespace {

using engine::GameObject;
using engine::Handle;

class Tag : public engine::Component {};

// A scene with a pool manager over three entries: a resident unit pool, a late-loaded room model
// and a late-loaded model whose template fails to load. Loads complete two frames after the ask.
struct PoolManagerFixture : ::testing::Test {
  engine::ScopedLogCapture logs;
  engine::TemplateRegistry registry;
  engine::Scene scene;
  engine::AssetLoader& loader = scene.AddSystem<engine::AssetLoader>(registry, 2);
  PoolManager& pools = scene.CreateObject("PoolManager").AddComponent<PoolManager>();

  void SetUp() override {
    auto tagged = [](GameObject& root) { root.AddComponent<Tag>(); };
    registry.RegisterTemplate("units/minion", "Minion", tagged);
    registry.RegisterTemplate("models/room3", "Room3", tagged);
    registry.RegisterAsset("models/dragon1", [] { return std::shared_ptr<engine::Asset>(); });
    pools.poolDatas.resize(PoolCount);
    Author(Pool::Minion, "units/minion", false);
    Author(Pool::Room3, "models/room3", true);
    Author(Pool::Dragon1, "models/dragon1", true);
    PoolManager::THIS = &pools;
  }
  void Author(Pool key, const char* asset, bool late) {
    PoolManager::PoolData& e = pools.poolDatas[static_cast<std::size_t>(key)];
    e.prefab.assetReference = asset;
    e.lateLoad = late;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(0.02f);
  }
};

TEST_F(PoolManagerFixture, TwoAsyncRequestsShareOneLoadAndEachGetsItsOwnClone) {
  std::vector<GameObject*> got;
  engine::CancelAction first = PoolManager::SpawnAsync(Pool::Room3, nullptr, [&](GameObject* c) { got.push_back(c); });
  engine::CancelAction second = PoolManager::SpawnAsync(Pool::Room3, nullptr, [&](GameObject* c) { got.push_back(c); });
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(PoolManager::Prefab(Pool::Room3), nullptr);
  Frames(3);
  ASSERT_EQ(got.size(), 2u);
  ASSERT_TRUE(got[0] && got[1]);
  EXPECT_NE(got[0], got[1]);
  EXPECT_EQ(loader.ProductionCount("models/room3"), 1);
  EXPECT_EQ(pools.LiveCount(Pool::Room3), 2);
  EXPECT_NE(pools.Owner().FindChild("Room3 Pool"), nullptr);  // the pool lives under the manager
  // Loaded now: served at once, with no cancel action.
  bool atOnce = false;
  EXPECT_FALSE(PoolManager::SpawnAsync(Pool::Room3, nullptr, [&](GameObject* c) { atOnce = c != nullptr; }));
  EXPECT_TRUE(atOnce);
}

TEST_F(PoolManagerFixture, ACancelledRequestNeverCallsBackButTheTemplateStays) {
  bool called = false;
  engine::CancelAction cancel = PoolManager::SpawnAsync(Pool::Room3, nullptr, [&](GameObject*) { called = true; });
  cancel();
  Frames(4);
  EXPECT_FALSE(called);
  EXPECT_NE(PoolManager::Prefab(Pool::Room3), nullptr);
  EXPECT_NE(PoolManager::Spawn(Pool::Room3), nullptr);
  cancel();  // again, after the fact: nothing
}

TEST_F(PoolManagerFixture, AFailedLoadDeliversNoneToEveryWaiterAndLaterSpawnsFailCleanly) {
  int nones = 0;
  for (int i = 0; i < 2; ++i)
    PoolManager::SpawnAsync(Pool::Dragon1, nullptr, [&](GameObject* c) { nones += c == nullptr ? 1 : 100; });
  Frames(3);
  EXPECT_EQ(nones, 2);
  EXPECT_EQ(PoolManager::Spawn(Pool::Dragon1), nullptr);
  EXPECT_TRUE(logs.Contains("failed to load"));
  PoolManager::SpawnAsync(Pool::Dragon1, nullptr, [&](GameObject* c) { nones += c == nullptr ? 1 : 100; });
  EXPECT_EQ(nones, 3);  // answered at once, with none
  // Leaving the world forgets the failure: the next world may try again.
  PoolManager::CleanNonPersistents();
  PoolManager::SpawnAsync(Pool::Dragon1, nullptr, [](GameObject*) {});
  Frames(3);
  EXPECT_EQ(loader.ProductionCount("models/dragon1"), 2);
}

TEST_F(PoolManagerFixture, CleanNonPersistentsDestroysOnlyLateLoadedPools) {
  GameObject* unit = PoolManager::Spawn(Pool::Minion);  // resident: no load needed
  ASSERT_NE(unit, nullptr);
  EXPECT_NE(unit->GetComponent<Tag>(), nullptr);
  PoolManager::Despawn(Pool::Minion, *unit);
  GameObject* room = nullptr;
  PoolManager::SpawnAsync(Pool::Room3, nullptr, [&](GameObject* c) { room = c; });
  Frames(3);
  ASSERT_NE(room, nullptr);
  const Handle<GameObject> roomHandle = room->GetHandle();
  const Handle<GameObject> unitHandle = unit->GetHandle();

  PoolManager::CleanNonPersistents();
  Frames(1);
  EXPECT_FALSE(pools.HasPool(Pool::Room3));
  EXPECT_FALSE(roomHandle);  // live clones of a cleaned pool go with it
  EXPECT_EQ(PoolManager::Prefab(Pool::Room3), nullptr);
  EXPECT_EQ(loader.ResidentCount(), 0u);  // the room template was released
  EXPECT_EQ(pools.FreeCount(Pool::Minion), 1);
  EXPECT_TRUE(unitHandle);
  EXPECT_EQ(PoolManager::Spawn(Pool::Minion), unit);  // the same clone, reused
}

TEST_F(PoolManagerFixture, ReturnsTwiceOrToTheWrongPoolAreIgnored) {
  GameObject* unit = PoolManager::Spawn(Pool::Minion);
  GameObject* room = PoolManager::Spawn(Pool::Room3);  // not loaded yet
  EXPECT_EQ(room, nullptr);
  ASSERT_NE(unit, nullptr);
  PoolManager::Despawn(Pool::Room3, *unit);  // a pool that never handed anything out
  PoolManager::WarmUp(Pool::Room3, nullptr);
  Frames(3);
  PoolManager::Despawn(Pool::Room3, *unit);  // a pool it does not come from
  EXPECT_TRUE(unit->ActiveSelf());
  EXPECT_EQ(pools.LiveCount(Pool::Minion), 1);
  PoolManagerExtensions::Despawn(*unit->GetComponent<Tag>(), Pool::Minion);
  PoolManager::Despawn(Pool::Minion, *unit);  // twice
  EXPECT_EQ(pools.FreeCount(Pool::Minion), 1);
  GameObject* a = PoolManager::Spawn(Pool::Minion);
  GameObject* b = PoolManager::Spawn(Pool::Minion);
  EXPECT_NE(a, b);  // the returned clone was handed out once only
  EXPECT_TRUE(logs.Contains("returned twice"));
  EXPECT_TRUE(logs.Contains("does not belong"));
}

TEST_F(PoolManagerFixture, AParentDestroyedBeforeTheLoadEndsGetsNothing) {
  GameObject& parent = scene.CreateObject("parent");
  bool called = false;
  GameObject* got = &parent;
  PoolManager::SpawnAsync(Pool::Room3, &parent, [&](GameObject* c) {
    called = true;
    got = c;
  });
  scene.Destroy(parent);
  Frames(3);
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(pools.LiveCount(Pool::Room3), 0);
}

TEST_F(PoolManagerFixture, WarmUpTypedSpawnsAndInstancesOutsideThePools) {
  bool warmed = false;
  PoolManager::WarmUp(Pool::Room3, [&] { warmed = true; });
  Frames(3);
  EXPECT_TRUE(warmed);
  EXPECT_EQ(pools.FreeCount(Pool::Room3), 1);
  EXPECT_EQ(pools.LiveCount(Pool::Room3), 0);

  Tag* typed = nullptr;
  EXPECT_FALSE(PoolManagerExtensions::SpawnAsync<Tag>(Pool::Room3, nullptr, [&](Tag* t) { typed = t; }));
  EXPECT_NE(typed, nullptr);
  EXPECT_NE(PoolManagerExtensions::Spawn<Tag>(Pool::Minion), nullptr);

  Tag* house = PoolManager::CreateInstance<Tag>(Pool::Minion);
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(pools.LiveCount(Pool::Minion), 1);  // the instance is in no pool
  EXPECT_EQ(house->Owner().Parent(), nullptr);
}

TEST_F(PoolManagerFixture, AnEntryListThatMovesWhileALoadRunsKeepsTheLoad) {
  GameObject* got = nullptr;
  PoolManager::SpawnAsync(Pool::Room3, nullptr, [&](GameObject* c) { got = c; });
  pools.poolDatas.reserve(pools.poolDatas.capacity() * 2);  // every entry moves
  Frames(3);
  EXPECT_NE(got, nullptr);
  EXPECT_NE(PoolManager::Prefab(Pool::Room3), nullptr);
  PoolManager::CleanNonPersistents();
  EXPECT_EQ(loader.ResidentCount(), 0u);  // the moved entry still owned the load and released it
}

TEST_F(PoolManagerFixture, PoolKeysByNameOrEnumerationValue) {
  EXPECT_EQ(PoolManagerExtensions::Parse2PoolKey("room3"), Pool::Room3);
  EXPECT_EQ(static_cast<int>(*PoolManagerExtensions::Parse2PoolKey("ROOM3")), 68);
  EXPECT_EQ(PoolManagerExtensions::Parse2PoolKey(RoomType::Room3), Pool::Room3);
  EXPECT_EQ(PoolManagerExtensions::Parse2PoolKey(UnitType::Minion), Pool::Minion);
  EXPECT_FALSE(PoolManagerExtensions::Parse2PoolKey("Roomm3").has_value());
  EXPECT_TRUE(logs.Contains("no pool is named 'Roomm3'"));
}

TEST_F(PoolManagerFixture, ChecksReportAuthoringGaps) {
  // The fixture authors three entries; every other key lacks a template and a key.
  const std::vector<std::string> problems = PoolManager::Check();
  EXPECT_EQ(problems.size(), static_cast<std::size_t>(PoolCount - 3));
  Author(Pool::Image, "nowhere", false);
  Author(Pool::Laser, "", true);
  EXPECT_EQ(PoolManager::Check().size(), static_cast<std::size_t>(PoolCount - 3));  // one unknown key now
  EXPECT_TRUE(logs.Contains("unknown asset key 'nowhere'"));
  const std::vector<std::string> marks = PoolManager::CheckMarks();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NE(marks[0].find("Laser"), std::string::npos);
}

}  // namespace

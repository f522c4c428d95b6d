/*
 * Checks a pool limited to three clones of one template, from spawning through return, reuse and
 * destruction. The counting component on each clone shows when it was switched on or off, and the
 * captured log shows why a call was refused. Clones keep their address when reused, so handles
 * rather than raw pointers reveal that an earlier use has ended.
 */
#include "engine/pool/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace {

struct Counter : Component {
  int enables = 0;
  int disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

struct PoolFixture : ::testing::Test {
  Scene scene;
  // The scene comes first because both the holder and the pool are made from it.
  GameObject& holder = scene.CreateObject("PoolManager");
  std::shared_ptr<Template> prefab =
      std::make_shared<Template>("unit", "Unit", [](GameObject& root) { root.AddComponent<Counter>(); });
  ObjectPool pool{scene, prefab, &holder, 3};
  ScopedLogCapture logs;
};

TEST_F(PoolFixture, ReusesDespawnedClonesAndStaleHandlesReadEmpty) {
  EXPECT_EQ(pool.PoolObject().Name(), "Unit Pool");
  GameObject* first = pool.Spawn();
  ASSERT_NE(first, nullptr);
  // Both handles are taken during the first use. They must read empty after the respawn even
  // though the object behind them is the same one.
  Handle<GameObject> stale = first->GetHandle();
  Handle<Counter> staleComponent = first->GetComponent<Counter>();
  ASSERT_TRUE(pool.Despawn(*first));
  EXPECT_FALSE(first->ActiveInHierarchy());
  EXPECT_EQ(first->GetComponent<Counter>()->disables, 1);

  GameObject& parent = scene.CreateObject("Parent");
  GameObject* again = pool.Spawn(&parent);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->Parent(), &parent);
  EXPECT_TRUE(again->ActiveInHierarchy());
  // One enable for each of the two spawns, with the single disable in between.
  EXPECT_EQ(again->GetComponent<Counter>()->enables, 2);
  EXPECT_FALSE(stale);
  EXPECT_FALSE(staleComponent);
  EXPECT_EQ(pool.LiveCount(), 1);
}

TEST_F(PoolFixture, DoubleAndForeignReturnsAreIgnoredSoNoCloneIsHandedOutTwice) {
  GameObject* clone = pool.Spawn();
  // Has the same scene, template and holder as the first pool, so ownership must be decided per
  // pool and not by any of these.
  ObjectPool other{scene, prefab, &holder, 3};
  GameObject& stranger = scene.CreateObject("Stranger");

  EXPECT_TRUE(pool.Despawn(*clone));
  EXPECT_FALSE(pool.Despawn(*clone));
  EXPECT_FALSE(other.Despawn(*clone));
  EXPECT_FALSE(pool.Despawn(stranger));
  EXPECT_TRUE(logs.Contains("returned twice"));
  EXPECT_TRUE(logs.Contains("'Stranger' does not belong"));
  EXPECT_EQ(pool.FreeCount(), 1);

  // Had the second return been queued as well, these two spawns would yield the same clone.
  GameObject* a = pool.Spawn();
  GameObject* b = pool.Spawn();
  EXPECT_NE(a, b);
  EXPECT_TRUE(stranger.ActiveInHierarchy());
}

TEST_F(PoolFixture, FullPoolRefusesAndDestroyedClonesAreForgotten) {
  GameObject* a = pool.Spawn();
  pool.Spawn();
  pool.Spawn();
  EXPECT_EQ(pool.Spawn(), nullptr);
  EXPECT_TRUE(logs.Contains("is full"));
  // The live count drops from 3 to 2 once the destruction is flushed, which opens a slot for one
  // more spawn; DespawnAll then frees all three.
  scene.Destroy(*a);
  scene.FlushDestroyed();
  EXPECT_EQ(pool.LiveCount(), 2);
  EXPECT_NE(pool.Spawn(), nullptr);
  pool.DespawnAll();
  EXPECT_EQ(pool.LiveCount(), 0);
  EXPECT_EQ(pool.FreeCount(), 3);
}

}  // namespace
}  // namespace engine

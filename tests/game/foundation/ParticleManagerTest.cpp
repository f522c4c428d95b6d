/*
 * Runs particle effects through a real scene and asset loader, using the project's own particle
 * content. Effects take two routes: Emit sends bursts through one shared emitter kept in the key's
 * entry, while Spawn and Play take instances from that entry's pool and get them back when they
 * finish. Both static routes need ParticleManager::THIS, so the fixture sets it before each test
 * body. The first use of a key only starts a template load, so tests step frames before they look
 * at the result.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/TemplateRegistry.h"
#include "game/foundation/ParticleManager.h"
#include "game/foundation/ParticleManagerExtensions.h"

namespace {

struct ParticleScene : ::testing::Test {
  engine::TemplateRegistry registry;
  engine::Scene scene;
  // Declared after registry and scene because its initialiser uses both, and members are
  // initialised in declaration order. The 1 is the load delay in frames, which is why a single
  // Frames(1) is enough below.
  engine::AssetLoader& loader = scene.AddSystem<engine::AssetLoader>(registry, 1);
  ParticleManager* manager = nullptr;

  void SetUp() override {
    manager = &scene.CreateObject("Particles").AddComponent<ParticleManager>();
    std::string error;
    ASSERT_TRUE(manager->LoadContent(registry, AGEFORGE_SOURCE_DIR "/content/particles", error)) << error;
    ParticleManager::THIS = manager;
  }
  void Frames(int n) {
    // Each step is 0.05 s, so Frames(30) covers 1.5 s of effect time.
    for (int i = 0; i < n; ++i) scene.Frame(0.05f);
  }
};

TEST_F(ParticleScene, EmitsFromOneSharedEmitterMovedBeforeEachBurst) {
  ASSERT_TRUE(manager->particleUnitDatas[static_cast<int>(Particle::Sparks)].emitOnly);
  ParticleManagerExtensions::Emit(Particle::Sparks, 5, {10, 0, 0});
  Frames(1);  // the template loads
  ParticleUnit* emitter = manager->particleUnitDatas[static_cast<int>(Particle::Sparks)].emitterInstance.Get();
  ASSERT_NE(emitter, nullptr);
  EXPECT_TRUE(emitter->EmitInstance);
  ParticleManagerExtensions::Emit(Particle::Sparks, 5, {-10, 0, 0});
  EXPECT_EQ(manager->particleUnitDatas[static_cast<int>(Particle::Sparks)].emitterInstance.Get(), emitter);
  // The first burst was asked for before the template had loaded, so a total of 10 also proves
  // that the waiting request was kept.
  ASSERT_EQ(emitter->ps->ParticleCount(), 10u);
  int east = 0, west = 0;
  // The conditional yields the counter itself, so the increment lands on east or west.
  for (const glm::vec3& p : emitter->ps->Positions()) (p.x > 0 ? east : west)++;
  EXPECT_EQ(east, 5) << "the first burst stayed where it was emitted";
  EXPECT_EQ(west, 5);
  Frames(40);
  EXPECT_EQ(manager->particleUnitDatas[static_cast<int>(Particle::Sparks)].emitterInstance.Get(), emitter)
      << "a shared emitter never returns to a pool";
}

TEST_F(ParticleScene, AFinishedInstanceReturnsToItsPoolAndIsReused) {
  ParticleUnit* first = nullptr;
  ParticleManager::Spawn(Particle::Cloud, [&](ParticleUnit& u) { first = &u; });
  Frames(1);
  ASSERT_NE(first, nullptr);
  auto& entry = manager->particleUnitDatas[static_cast<int>(Particle::Cloud)];
  EXPECT_EQ(entry.pool->PoolObject().Name(), "Cloud Particle Pool");
  first->Play();
  EXPECT_EQ(entry.pool->LiveCount(), 1);
  Frames(30);  // longer than the cloud lives
  EXPECT_EQ(entry.pool->LiveCount(), 0);
  EXPECT_EQ(entry.pool->FreeCount(), 1);

  // No frame runs between this call and the checks, so a request that had to wait for a load would
  // fail them.
  ParticleManagerExtensions::Play(Particle::Cloud, {1, 2, 3});
  EXPECT_EQ(entry.pool->LiveCount(), 1) << "served at once from the loaded template";
  EXPECT_EQ(entry.pool->FreeCount(), 0);
  EXPECT_EQ(first->GetTransform().Position(), glm::vec3(1, 2, 3)) << "the same object, reused";
  EXPECT_TRUE(first->ps->IsPlaying());
}

// A resource's glint and a hit's sparks are emit-only effects played by position: each played
// instance must come back, or the pool of a hundred fills within minutes and every later one is
// lost (and logged).
TEST_F(ParticleScene, PlayedInstancesOfEmitOnlyKeysReturnToTheirPoolWhenTheyFinish) {
  engine::ScopedLogCapture log;
  for (Particle key : {Particle::NewSpark, Particle::Sparks}) {
    SCOPED_TRACE(EnumName(key));
    const auto& entry = manager->particleUnitDatas[static_cast<int>(key)];
    ASSERT_TRUE(entry.emitOnly);
    // Twice the capacity, so instances that never came back would fill the pool halfway through.
    for (int i = 0; i < 2 * ParticleManager::kPoolCapacity; ++i) {
      ParticleManagerExtensions::Play(key, {static_cast<float>(i), 0, 0});
      Frames(1);
    }
    Frames(20);
    ASSERT_TRUE(entry.pool);
    EXPECT_EQ(entry.pool->LiveCount(), 0);
    EXPECT_GE(entry.pool->FreeCount(), 1);
    // Plays start 0.05 s apart, so an effect lasting 0.3 s needs only about six instances at once.
    EXPECT_LT(entry.pool->FreeCount(), 10) << "finished instances are reused, not piled up";
  }
  EXPECT_FALSE(log.Contains("error: ")) << log.Text();
}

TEST_F(ParticleScene, AnEffectWhoseTemplateFailsIsSkipped) {
  engine::TemplateRegistry broken;
  ParticleManager::RegisterTemplates(broken, std::make_shared<engine::ParticleLibrary>("/nonexistent"));
  // Assigned in place because the loader was built on this very registry object.
  registry = broken;
  engine::ScopedLogCapture quiet;
  bool delivered = false;
  ParticleManager::Spawn(Particle::HealBig, [&](ParticleUnit&) { delivered = true; });
  ParticleManagerExtensions::Emit(Particle::NewSpark, 3, {});
  // Longer than the one-frame load, so the checks see a failed load and not a pending one.
  Frames(2);
  EXPECT_FALSE(delivered);
  EXPECT_FALSE(manager->particleUnitDatas[static_cast<int>(Particle::NewSpark)].emitterInstance);
}

// Every effect the game plays by key shows something where it is played (a hit's sparks, a
// resource's glint and a fallen enemy's stars once played nothing).
TEST_F(ParticleScene, EveryEffectPlayedByKeyEmits) {
  for (int i = 0; i < EnumCount<Particle>(); ++i) {
    const auto key = static_cast<Particle>(i);
    SCOPED_TRACE(EnumName(key));
    // Reset for each key, so a key that delivers nothing cannot pass on the previous one's unit.
    ParticleUnit* played = nullptr;
    ParticleManager::Spawn(key, [&](ParticleUnit& unit) {
      played = &unit;
      unit.Play();
    });
    Frames(2);  // the template loads, the effect starts
    ASSERT_NE(played, nullptr);
    EXPECT_GT(played->ps->ParticleCount(), 0u);
  }
}

TEST(ParticleContent, EveryKeyHasARecipe) {
  engine::ParticleLibrary library(AGEFORGE_SOURCE_DIR "/content/particles");
  for (int i = 0; i < EnumCount<Particle>(); ++i)
    EXPECT_TRUE(library.Get(std::string(EnumName(static_cast<Particle>(i))))) << EnumName(static_cast<Particle>(i));
}

}  // namespace

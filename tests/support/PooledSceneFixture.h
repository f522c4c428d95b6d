#pragma once
// The scene that unit and world fixtures build on: a manual clock, a template registry with the
// loader its pools load through (loads complete two frames after the ask), a pool manager over
// every pool key, a rules table published to the game, and the world once a fixture makes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/TemplateRegistry.h"
#include "game/foundation/GameData.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/world/World.h"

struct PooledSceneFixture : ::testing::Test {
  explicit PooledSceneFixture(std::uint64_t seed) : scene{seed, clock} {}

  engine::ScopedLogCapture logs;
  engine::TemplateRegistry registry;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Scene scene;
  engine::AssetLoader& loader = scene.AddSystem<engine::AssetLoader>(registry, 2);
  PoolManager& pools = scene.CreateObject("PoolManager").AddComponent<PoolManager>();
  GameData data;
  World* world = nullptr;

  void SetUp() override {
    pools.poolDatas.resize(PoolCount);
    PoolManager::THIS = &pools;
    SSingleton<GameData>::THIS = &data;
  }
  void TearDown() override {
    SSingleton<GameData>::THIS = nullptr;
    World::THIS = nullptr;
  }
  /// The world, on an object of its own and published as the game's world.
  World& MakeWorld() {
    world = &scene.CreateObject("World").AddComponent<World>();
    World::THIS = world;
    return *world;
  }
  /// Pool `key` hands out clones built by `factory`, authored as an asset in `folder`; a late pool
  /// loads its model on first ask.
  void Author(Pool key, engine::Template::Factory factory, bool late = false, std::string_view folder = "test/") {
    const std::string asset = std::string(folder) + std::string(PoolName(key));
    registry.RegisterTemplate(asset, std::string(PoolName(key)), std::move(factory));
    PoolManager::PoolData& e = pools.poolDatas[static_cast<std::size_t>(key)];
    e.prefab.assetReference = asset;
    e.lateLoad = late;
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
};

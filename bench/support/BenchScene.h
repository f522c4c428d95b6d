#pragma once
// The scene the world benchmarks build on: a manual clock, a template registry with its loader
// (loads complete the next frame), a pool manager over every pool key and a rules table, both
// published to the game.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ResourceFlights.h"
#include "game/ui/UIEmitter.h"
#include "game/foundation/EnumNames.h"
#include "game/foundation/GameData.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"

struct BenchScene {
  explicit BenchScene(std::uint64_t seed) : scene{seed, clock} {
    scene.AddSystem<engine::AssetLoader>(registry, 1);
    pools.poolDatas.resize(PoolCount);
    PoolManager::THIS = &pools;
    data.unitRules.resize(EnumCount<UnitType>());
    SSingleton<GameData>::THIS = &data;
  }

  engine::TemplateRegistry registry;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Scene scene;
  PoolManager& pools = scene.CreateObject("PoolManager").AddComponent<PoolManager>();
  GameData data;

  /// Pool `key` hands out clones built by `factory`.
  void Author(Pool key, engine::Template::Factory factory) {
    const std::string asset = "bench/" + std::string(PoolName(key));
    registry.RegisterTemplate(asset, std::string(PoolName(key)), std::move(factory));
    pools.poolDatas[static_cast<std::size_t>(key)].prefab.assetReference = asset;
  }

  /// The screen's icon flights: an overlay canvas with the icon emitter, its images from the
  /// image pool (authored by the caller), and the flights that send value through it.
  ResourceFlights& AddIconFlights() {
    engine::GameObject& canvas = scene.CreateObject("Overlay");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& emitterObject = scene.CreateObject("IconEmitter", &canvas);
    emitterObject.AddComponent<engine::RectTransform>().Stretch();
    UIEmitter& emitter = emitterObject.AddComponent<UIEmitter>();
    UIEmitter::SupplyFromImagePool();
    ResourceFlights& flights = scene.CreateObject("UIManager").AddComponent<ResourceFlights>();
    flights.iconEmitter = &emitter;
    return flights;
  }
};

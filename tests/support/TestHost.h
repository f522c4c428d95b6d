#pragma once
// What a test needs before it boots the whole game in this process.
#include <filesystem>

#include "game/foundation/GameHost.h"
#include "game/foundation/PoolManager.h"
#include "game/world/LevelManager.h"

/// Options for a game host over `dataDir` that keeps its preferences in memory, after clearing the
/// level state an earlier host in this process left behind.
inline GameHost::Options FreshHostOptions(const std::filesystem::path& dataDir) {
  LevelManager::CinematicLevel = false;
  LevelManager::currentWorldSaveData.reset();
  LevelManager::LevelResourceIcon.reset();
  GameHost::Options options;
  options.dataDir = dataDir;
  options.memoryPreferences = true;
  return options;
}

/// Until the cinematic is built the opening sequence has no template, and a first launch goes on
/// to the first age. This gives `host` an empty stand-in for it, so that a first launch plays the
/// opening scene. Call after the host is made and before its first frame.
inline void GiveOpeningSequenceStandIn(GameHost& host) {
  const std::string key = "Test/KidnapSequence";
  host.Templates().RegisterTemplate(key, "KidnapSequence", [](engine::GameObject&) {});
  PoolManager::THIS->poolDatas[static_cast<std::size_t>(Pool::KidnapSequence)].prefab.assetReference = key;
}

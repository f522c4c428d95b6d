#pragma once
// What a test needs before it boots the whole game in this process.
#include <filesystem>

#include "game/foundation/GameHost.h"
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

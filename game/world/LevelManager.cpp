#include "game/world/LevelManager.h"

#include "engine/Log.h"
#include "engine/serialization/Serializer.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SaveManagerCore.h"

void LevelManager::LoadCurrentWorld(bool saveTheCurrentProgress, bool autoComplete) {
  (void)autoComplete;
  const int level = CurrentLevelIndex();
  CinematicLevel = false;
  SaveManagerCore* saves = Singleton<SaveManagerCore>::THIS;
  if (saveTheCurrentProgress && saves) saves->SaveAll();
  currentWorldSaveData = GetWorldSaveData(level - 1);
  engine::Log::Info("LevelManager: world of level ", level, " loaded");
}

void LevelManager::LoadCinematicLevel() {
  CinematicLevel = true;
  engine::Log::Info("LevelManager: opening cinematic loaded");
}

std::shared_ptr<WorldSaveData> LevelManager::GetWorldSaveData(int worldIndex) {
  SaveManagerCore* saves = Singleton<SaveManagerCore>::THIS;
  if (saves) {
    saves->LoadWorld(worldIndex);
    if (saves->WorldSaveData) return saves->WorldSaveData;
  }
  auto fresh = std::make_shared<WorldSaveData>();
  fresh->saveID = worldIndex;
  // The authored units are never mutated: the world plays on a copy of them.
  if (auto units = engine::serialization::DeepClone(CurrentLevelData().worldShallowData))
    fresh->worldData = std::make_shared<WorldData>(std::move(*units));
  else
    fresh->worldData = std::make_shared<WorldData>();
  if (saves) saves->WorldSaveData = fresh;
  return fresh;
}

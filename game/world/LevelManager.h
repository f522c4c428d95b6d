#pragma once
#include <memory>

#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/WorldSaveData.h"

// Builds worlds inside the one scene: the playable world of the saved level, or the one-off world
// of the opening cinematic. All operations are static. This build binds the world's record; the
// despawning, pools, environment, rooms and units join as their systems arrive.
class LevelManager : public LevelManagerBase {
 public:
  /// True from the moment the cinematic world is built until a playable world is loaded.
  inline static bool CinematicLevel = false;
  /// The record of the loaded world.
  inline static std::shared_ptr<WorldSaveData> currentWorldSaveData;

  /// Builds the world of the saved level; `saveTheCurrentProgress` first writes the old world
  /// under its own index (a world switch).
  static void LoadCurrentWorld(bool saveTheCurrentProgress, bool autoComplete);
  /// Builds the opening cinematic's world.
  static void LoadCinematicLevel();
  /// The saved record of world `worldIndex`, or a fresh copy of the level's authored units (made
  /// the save manager's current world record) when there is no usable file.
  static std::shared_ptr<WorldSaveData> GetWorldSaveData(int worldIndex);
};

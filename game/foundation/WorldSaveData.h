#pragma once
#include <memory>

#include "game/world/WorldData.h"

// A world file: the world's record and the world index that names the file.
struct WorldSaveData {
  std::shared_ptr<WorldData> worldData;
  /// The world index (level index − 1); the file is World<saveID>.json.
  int saveID = 0;
};

#pragma once
#include "game/foundation/Singleton.h"

struct LevelData;
struct LevelVisualData;
struct SaveData;

// The level index every system reads: `SaveData.level` of the loaded player record, 1-based
// (level 1 is the first age; its world file and age index are 0). All queries are static and
// need the boot to have published the save manager and the game data.
class LevelManagerBase : public Singleton<LevelManagerBase> {
 public:
  static int CurrentLevelIndex();
  static int NextLevelIndex();
  static bool HasPreviousLevel();
  /// True while a level follows the current one among the authored levels.
  static bool HasNextLevel();
  /// Moves to the next level and returns it. Not bounded: callers check HasNextLevel first.
  static int LevelUp();
  /// Moves to the previous level and returns it. Not bounded: callers check HasPreviousLevel first.
  static int LevelDown();
  /// The row of the current level; a level past the last authored one reads the last row.
  static const LevelData& CurrentLevelData();
  static const LevelVisualData& CurrentLevelVisualData();
  static const LevelData& NextLevelData();

 protected:
  /// The loaded player record. Before boot (a caller's fault) a logged, fresh default is used.
  static SaveData& Save();
};

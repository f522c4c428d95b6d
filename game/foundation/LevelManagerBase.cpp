/*
 * Reads and moves the level number held in the loaded player record, and looks up the matching
 * authored rows in GameData. No copy of the number is kept here, so a LevelUp or LevelDown shows
 * in the very next query.
 */
#include "game/foundation/LevelManagerBase.h"

#include "engine/Log.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"

SaveData& LevelManagerBase::Save() {
  if (SaveManagerCore::THIS && SaveManagerCore::THIS->SaveData) return *SaveManagerCore::THIS->SaveData;
  static SaveData fallback;
  engine::Log::Error("LevelManagerBase: no player record is loaded; a default record is used");
  return fallback;
}

int LevelManagerBase::CurrentLevelIndex() { return Save().level; }
int LevelManagerBase::NextLevelIndex() { return Save().level + 1; }
bool LevelManagerBase::HasPreviousLevel() { return Save().level > 1; }

bool LevelManagerBase::HasNextLevel() {
  const GameData* data = SSingleton<GameData>::THIS;
  // With 5 authored levels, level 4 has a next one and level 5 has none; without game data the
  // answer is false.
  return data && Save().level < static_cast<int>(data->levels.size());
}

// Changes the record in memory only; nothing here writes it out.
int LevelManagerBase::LevelUp() { return ++Save().level; }
int LevelManagerBase::LevelDown() { return --Save().level; }

const LevelData& LevelManagerBase::CurrentLevelData() { return SSingleton<GameData>::THIS->GetLevel(Save().level); }
const LevelVisualData& LevelManagerBase::CurrentLevelVisualData() { return CurrentLevelData().visualData; }
const LevelData& LevelManagerBase::NextLevelData() { return SSingleton<GameData>::THIS->GetLevel(Save().level + 1); }

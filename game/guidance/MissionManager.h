#pragma once
#include "game/foundation/Singleton.h"
#include "game/guidance/MissionData.h"

// The missions of the current world and their saved progress.
class MissionManager : public Singleton<MissionManager> {
 public:
  /// The saved mission progress (inside the player record), given at boot.
  MissionData* SavedData = nullptr;
};

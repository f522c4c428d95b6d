#pragma once
#include <memory>

#include "game/foundation/AccountData.h"
#include "game/guidance/AnalyticsData.h"
#include "game/guidance/MissionData.h"
#include "game/guidance/OnboardingData.h"
#include "game/meta/MetaGlobalPlayerData.h"
#include "game/meta/SavedMetaInventoryData.h"
#include "game/ui/SettingsData.h"
#include "game/units/HouseData.h"
#include "game/units/PlayerData.h"

// The player file: everything that is not tied to one world. Managers keep pointers into it and
// mutate it; saving writes it as it is.
struct SaveData {
  std::shared_ptr<HouseData> houseData;
  std::shared_ptr<PlayerData> playerData;
  std::shared_ptr<MetaGlobalPlayerData> globalPlayerData;
  std::shared_ptr<SavedMetaInventoryData> workerMetaInventoryData;
  std::shared_ptr<SavedMetaInventoryData> farmMetaInventoryData;
  std::shared_ptr<SavedMetaInventoryData> dummyInventoryData;
  /// The current level, 1-based.
  int level = 1;
  /// Weapon evolutions in the current world (1 when a world is entered).
  int evloverCount = 0;
  int openFirstChectCount = 0;
  int openSecondChectCount = 0;
  AccountData accountData;
  SettingsData settingsData;
  AnalyticsData analyticsData;
  OnboardingData onboardingData;
  MissionData missionData;
};

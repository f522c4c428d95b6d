/*
 * Runs the base Init and, when that leaves no player record, builds one in memory from a clone of
 * the default save.
 */
#include "game/foundation/SaveManagerCore.h"

#include "engine/Log.h"
#include "engine/serialization/Serializer.h"

void SaveManagerCore::Init() {
  SaveManagerBase::Init();
  if (!SaveData) CreateFirstLaunchRecord();
}

// The six parts filled in below are the ones CheckSaveData demands, so the record is not refused
// for a missing part when it is read back.
void SaveManagerCore::CreateFirstLaunchRecord() {
  std::optional<::SaveData> copy;
  if (defaultSaveData_) copy = engine::serialization::DeepClone(*defaultSaveData_);
  if (!copy) {
    engine::Log::Error("SaveManager: no usable default save record; starting from built-in defaults");
    copy.emplace();
  }
  // Whatever the template lacks is made empty, so a thin template still gives a playable record.
  if (!copy->houseData) copy->houseData = std::make_shared<HouseData>();
  if (!copy->playerData) copy->playerData = std::make_shared<PlayerData>();
  if (!copy->globalPlayerData) copy->globalPlayerData = std::make_shared<MetaGlobalPlayerData>();
  if (!copy->workerMetaInventoryData) copy->workerMetaInventoryData = std::make_shared<SavedMetaInventoryData>();
  if (!copy->farmMetaInventoryData) copy->farmMetaInventoryData = std::make_shared<SavedMetaInventoryData>();
  if (!copy->dummyInventoryData) copy->dummyInventoryData = std::make_shared<SavedMetaInventoryData>();
  // Onboarding starts afresh whatever the template holds.
  copy->onboardingData = OnboardingData{};
  // Must follow the null checks above, since it dereferences globalPlayerData.
  if (initGlobalPlayerData) initGlobalPlayerData(*copy->globalPlayerData);
  SaveData = std::make_shared<::SaveData>(std::move(*copy));
}

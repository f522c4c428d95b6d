#pragma once
#include <functional>
#include <memory>

#include "game/foundation/SaveManagerBase.h"

// The save manager of the game: the base's files plus the first-launch record, a deep copy of the
// authored default save.
class SaveManagerCore : public SaveManagerBase {
 public:
  using SaveManagerBase::SaveManagerBase;

  /// The authored first-launch template (the game data's default save). Never mutated: the new
  /// record is a deep copy.
  void SetDefaultSaveData(std::shared_ptr<const ::SaveData> defaultSaveData) { defaultSaveData_ = std::move(defaultSaveData); }
  /// Builds the chest pools of a new save's meta record (the meta layer supplies it).
  std::function<void(MetaGlobalPlayerData&)> initGlobalPlayerData;

  /// The base Init, then a first-launch record when no player file could be used. The new record
  /// is not written until the first save moment.
  void Init() override;

  /// The review state of the loaded player record.
  AccountData& AccountCurrent() { return SaveData->accountData; }

 private:
  void CreateFirstLaunchRecord();

  std::shared_ptr<const ::SaveData> defaultSaveData_;
};

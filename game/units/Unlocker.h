#pragma once
// A placeholder standing in a room where its next building will appear: it shows a ghost of that
// building and takes 20 resources once the house reaches its level; filled, the room exchanges it
// for the building itself, in its place and at its index of the room's records.
#include <memory>

#include "game/units/UnlockerData.h"
#include "game/world/Building.h"

class Unlocker : public Building {
 public:
  using Data = UnlockerData;

  /// The bound record; none until bound.
  UnlockerData* unlockerData = nullptr;

  /// The house has reached the level the record is usable at.
  bool CanReceive() const override;
  /// The model of the building it unlocks, worn as a ghost.
  Pool GetSpawnKey() const override;
  Pool GetProgressBarPoolKey() const override { return Pool::NumberProgressbarPlus; }

  void SetData(std::shared_ptr<UnitData> data) override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;
  /// The room takes the unlocked building in, then the unlocker leaves play (its record is gone).
  void OnBuildingComplete() override;
};

#pragma once
// A building in a room that the hero fills with resources once the house has reached its level.
// Complete, it makes one worker: the worker's record is kept with the barrack's, and the worker is
// spawned from it again at every load of the world. A complete barrack shows its podium.
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "game/units/BarrackData.h"
#include "game/world/Building.h"

class Barrack : public Building {
 public:
  using Data = BarrackData;
  using BarrackType = ::BarrackType;

  /// The bound record; none until bound.
  BarrackData* barrackData = nullptr;
  /// The workers it spawned in this world (handles: a worker that left reads as none).
  std::vector<engine::Handle<Unit>> minions;

  /// The world's house has reached the level the barrack is usable at and it is not complete.
  bool CanReceive() const override;
  /// Deposits count for the room only until the first worker is made.
  bool CanDoSubTransaction() const override;
  std::string UpgradeString() const override { return "UPGRADE\nWORKER"; }
  Pool GetSpawnKey() const override;
  Pool GetProgressBarPoolKey() const override;
  bool ShouldSkipProgressbarSpawn() const override;
  glm::vec4 GetProgressBarColor() const override;

  /// Spawns the worker of the saved record after `delay` seconds (nothing without a record).
  void SpawnCurrentCharacter(float delay);
  void OnSkillUpdate() override;
  void OnBuildingComplete() override;

  void SetData(std::shared_ptr<UnitData> data) override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;
  void OnInteractionBeginByOtherUnit(Unit& unit) override;
  void OnInteractionEndByOtherUnit(Unit& unit) override;
  void OnDespawn() override;

 private:
  void SpawnNow();
  engine::TweenHandle spawnDelay_;
};

#pragma once
#include <memory>

#include "game/units/BarrackType.h"
#include "game/units/CharacterData.h"
#include "game/world/BuildingData.h"

// The saved record of a barrack and of the worker it produced.
class BarrackData : public BuildingData {
 public:
  BarrackData() : BuildingData(UnitType::Barrack) {}
  explicit BarrackData(BarrackType barrackType) : BuildingData(UnitType::Barrack), barrackType(barrackType) {}

  /// The barrack table row's cost.
  int Max() const override;
  /// The model while the barrack is being built.
  Pool ModelPoolKey() const override { return Pool::SkeletonBarrack1; }

  BarrackType barrackType{};
  /// Workers produced so far.
  int deploy = 0;
  /// The worker's record (a MinionData), saved by reference; none until the barrack is complete.
  std::shared_ptr<CharacterData> characterData;
};

#pragma once
// An extra zone out in the world that rewards the hero with a key once filled. Hidden until the
// onboarding shows the first one; its light grows with its fill.
#include <memory>

#include "engine/tween/Tween.h"
#include "game/world/OutpostData.h"
#include "game/world/Zoner.h"

class Outpost : public Zoner {
 public:
  using Data = OutpostData;

  /// The bound record; none until bound.
  OutpostData* outpostData = nullptr;

  float VisionRadius() const override;
  Pool GetProgressBarPoolKey() const override { return Pool::NumberProgressbarPlus; }
  bool ShouldSkipProgressbarSpawn() const override;
  int LoadedCapacity() const override { return outpostData ? outpostData->current : 0; }
  int MaxCapacity() const override { return outpostData ? outpostData->Max() : 0; }
  int EmptyCapacity() const override { return outpostData ? outpostData->Available() : 0; }
  /// Reveals the outpost: it grows in 0.25 s while its light spreads to its vision radius.
  void Show();

  void SetData(std::shared_ptr<UnitData> data) override;
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override;
  void OnBuildingComplete() override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;
  void OnDespawn() override;

 private:
  engine::TweenHandle showTween_;
};

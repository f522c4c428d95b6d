#pragma once
// A rewarded pick-up on the ground (a sword, a pile of the age's resource, a gem). Standing at it
// fills its ad button, which then asks for the video; watching it to the end gives the hero the
// Powerful form, the pile (a rewarded gain, beyond the tool's capacity) or the gems, and the
// collectable is gone for 90 s of device time (also while the game is closed), then back.
#include <memory>
#include <string>

#include "engine/tween/Tween.h"
#include "game/units/CollectableData.h"
#include "game/world/Fillable.h"

class Collectable : public Fillable {
 public:
  using Data = CollectableData;

  /// The bound record (the same object as the saved data); none until bound.
  CollectableData* collectableData = nullptr;
  /// True while a unit stands at it.
  bool Interacting = false;

  /// Anyone may use it.
  int GetDominationLevel() const override { return -1; }
  /// No model while it is taken.
  bool ShouldSkipSpawn() const override;
  Pool GetSpawnKey() const override;
  /// The ad button shows only while it waits and someone stands at it.
  bool ShouldSkipProgressbarSpawn() const override;
  Pool GetProgressBarPoolKey() const override { return Pool::AdButtonGroundUp; }
  Pool GetLevelBarPoolKey() const override { return Pool::CollectableLevelBar; }

  void SetData(std::shared_ptr<UnitData> data) override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;
  void OnSpawnLevelBarFinished(bool naturalSpawn) override;
  void OnInteractionBeginByOtherUnit(Unit& unit) override;
  void OnInteractionEndByOtherUnit(Unit& unit) override;
  /// Back once its 90 s are over.
  void OnTick() override;
  void OnDespawn() override;

  /// The ad button's action: asks for the video; the auto-start timer runs again when none shows.
  void WatchAd2Unlock() override;
  /// Waiting again: collider on, model back and grown.
  void Lock();

 protected:
  void Update() override;

 private:
  void OnReward();
  void SetColliderEnabled(bool enabled);
  /// "+" and the amount it gives (empty for the sword).
  std::string AmountText() const;

  bool offerReported_ = false;
  /// The model that comes back with a relock grows in.
  bool growOnSpawn_ = false;
  engine::TweenHandle offerTween_;
};

#pragma once
// A pad on the ground beside a building: the hero standing on it fills its ring over a second,
// and a full ring opens the building's upgrade screen, once per stay. Stepping off empties it.
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "game/world/Building.h"
#include "game/world/Unit.h"

class Upgrader : public Unit {
 public:
  /// Seconds the hero stands on the pad before the screen opens.
  static constexpr float kFillSeconds = 1.0f;
  /// The ring's size while it fills.
  static constexpr float kFillingSize = 1.1f;

  /// The building it serves.
  engine::Handle<Building> building;

  /// Serves `served`: a fresh record at the pad's own position, then its look.
  void Set(Building& served);
  /// Fills the ring from empty; full, it stops and opens the building's upgrade screen.
  void StarTimer();
  /// Stops the fill and empties the ring.
  void StopTimer();
  bool Timing() const { return timer_.IsActive(); }

  bool SkipCulling() const override { return true; }
  Pool GetSpawnKey() const override { return Pool::UpgraderCanvas; }
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnInteractionBeginByOtherUnit(Unit& unit) override;
  void OnInteractionEndByOtherUnit(Unit& unit) override;
  void OnDespawn() override;

 private:
  engine::TweenHandle timer_;
};

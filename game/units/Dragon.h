#pragma once
// The rewarded offer in the shape of a dragon: it circles above the hero for 30 s of game time
// with a countdown on its bar. Watching the video tames it: it lands and pays out at once (the
// age's resources and goods worth the offer's total). Left alone it climbs away and leaves the
// world 2.5 s after its count ran out. A video answer that comes after it left pays nothing.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"
#include "game/units/Character.h"
#include "game/units/DragonData.h"

class Dragon : public Character {
 public:
  using Data = DragonData;

  static constexpr float TopHeight = 1.0f;
  static constexpr float BottomHeight = 0.0f;
  static constexpr float VeryTopHeight = 25.0f;
  /// Seconds of game time the offer lasts.
  static constexpr float LimitTime = 30.0f;
  /// It leaves the world this long after its count ran out.
  static constexpr float kLeaveDelay = 2.5f;

  /// What a kill pays for an offer worth `total` when one good is worth `goodValue`.
  struct Payout {
    int fragmentValue = 0;
    int pickables = 0;
  };
  /// With q = total div goodValue and r = total mod goodValue: fragments worth r + goodValue and
  /// q − 1 goods, so the whole is exactly `total`. An offer worth less than one good (or goods
  /// worth nothing) is paid in fragments alone, worth `total`: never more than the offer.
  static Payout PayoutFor(int total, int goodValue);
  /// "+" and the offer's total with the age's resource icon.
  static std::string Text();

  bool Tamed() const { return dragonData_ && dragonData_->tamed; }
  bool Missed() const { return missed_; }
  /// Whole seconds the offer has left, as the bar shows them (negative once missed).
  int SecondsLeft() const { return shownSeconds_; }
  float Height() const { return height_; }

  /// Takes off (or, tamed, comes down) from high above its centre.
  void Fly();
  /// `center` + (distance, height, 0) turned about the vertical by the current angle.
  glm::vec3 Angle2Pos(float height, float distance) const;
  /// The bar's action: asks for the video; a reward tames it.
  void WatchAd2Unlock();

  int CumulativeCapacity() const override { return 10; }
  int CurrentAmount() const override;
  Pool GetSpawnKey() const override { return Pool::Dragon1; }
  Pool GetProgressBarPoolKey() const override;
  bool ShouldSkipProgressbarSpawn() const override;
  glm::vec4 GetProgressBarColor() const override;

  void SetData(std::shared_ptr<UnitData> data) override;
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override;
  bool OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) override;
  void OnDeath(Unit* killedBy) override;
  void OnDespawn() override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;

 protected:
  void FixedUpdate() override;

 private:
  void OnReward();
  void Miss();
  void UpdateCountdown();

  DragonData* dragonData_ = nullptr;
  float targetHeight_ = TopHeight;
  float speedFactor_ = 0.5f;
  float angle_ = 0.0f;
  float height_ = VeryTopHeight;
  float lerpSpeed_ = 1.0f;
  double endTime_ = 0.0;
  bool missed_ = false;
  int shownSeconds_ = static_cast<int>(LimitTime);
  float flapTimer_ = 0.0f;
  bool flapSecond_ = false;
  engine::TweenHandle removal_;
  /// Shared with the pending video answer: cleared when this life ends, so a late answer finds it
  /// gone and pays nothing.
  std::shared_ptr<bool> offerAlive_;
};

#pragma once
// A rival evolver: it wanders about its territory, harvests a little, and fights the hero when
// they meet. Its hit points come from the enemy table when it is discovered; it never evolves and
// never picks anything up. Killed, it throws meta currency, makes later enemies hit harder and
// leaves the world for good.
#include <memory>

#include <glm/vec2.hpp>

#include "game/units/EnemyData.h"
#include "game/units/Evolver.h"
#include "game/units/TerritoryWalk.h"

class Enemy : public Evolver {
 public:
  using Data = EnemyData;

  /// The first leg lasts 2 to 4 s, later ones 2 to 12 s.
  static constexpr float kFirstLegMin = 2.0f, kFirstLegMax = 4.0f, kLegMin = 2.0f, kLegMax = 12.0f;
  /// Velocity follows the patrol direction by this factor per second.
  static constexpr float kSteer = 3.0f;
  /// The meta fragments are thrown from this high above it, with this power.
  static constexpr float kDropHeight = 0.5f, kMetaPower = 0.85f;
  static constexpr int kValuelessCount = 10;
  static constexpr float kValuelessPower = 1.25f;
  static constexpr float kPickableHeight = 1.0f, kPickableScatter = 2.0f;
  /// Each kill adds this to the hero's enemy-damage factor.
  static constexpr float kKillDamageStep = 0.1f;

  EnemyData* EnemyRecord() const { return enemyData_; }
  /// Direction the patrol heads for now, scaled by speed.
  glm::vec2 TargetDirection() const { return walk_.heading; }
  bool Patrolling() const { return walk_.walking; }

  // ---- patrol ----
  /// Starts (or restarts) the patrol; `newDirection` aims at the territory at once instead of
  /// keeping the current heading.
  void Patrol(bool newDirection);
  void StopPatrolling();
  void StartAIMovement(bool newDirection);
  /// Stands still: no velocity, no patrol.
  void HaltAIMovement();
  /// Unit vector from here toward a random point of the territory (zero when already there).
  glm::vec2 GetDirection();

  // ---- values ----
  float MaxHealth() const override;
  /// The table's damage times the hero's enemy-damage factor.
  float FinalDamage() const override;
  int BaseCapacity() const override;
  int CumulativeCapacity() const override { return BaseCapacity(); }
  bool IsToolAtMinLevel() const override { return true; }
  bool IsToolAtMaxLevel() const override { return true; }
  glm::vec4 GetProgressBarColor() const override;
  bool IsInteracting(const Unit& unit) const override { return CurrentInteractedUnit.Get() == &unit; }

  // ---- reactions ----
  void SetData(std::shared_ptr<UnitData> data) override;
  void OnBirth() override;
  void OnDeath(Unit* killedBy) override;
  void OnDespawn() override;
  void ExternalProxyWarn(Unit& proxyBy) override;
  void OnBeginInteraction(Unit& unit) override;
  void OnEndInteraction(Unit* unit) override;
  void OnToolAnimation(Unit& unit) override;
  /// A resource is skipped once more than half the capacity is carried, or when too strong.
  bool ShouldSkipInteraction(const Unit* unit) const override;
  /// Enemies pick nothing up.
  void OnReceiveEvent_OnPick(Unit& pickable) override { (void)pickable; }
  void OnReceiveEvent_OnPick(Unit& pickable, bool animate, bool& picked) override {
    (void)pickable, (void)animate;
    picked = false;
  }
  bool CullPositiveTransition(bool animate, Unit* unit) override {
    (void)animate, (void)unit;
    return true;
  }
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;
  void RefreshProgressBar() override;
  void RefreshProgressBarNow() override;

 protected:
  void Update() override;

 private:
  float Speed() const;

  EnemyData* enemyData_ = nullptr;
  TerritoryWalk walk_;
};

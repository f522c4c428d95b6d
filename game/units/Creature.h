#pragma once
// An animal of the age: it wanders about its territory and, while the hero is after it, runs
// away; near the island's edge it runs along the shore instead of off it. It bites back only when
// the hero has caught up with it. The hero's hits take its hit points and a drain takes its
// stock; either way it dies once, throws its resources to its killer and drops the age's goods.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "game/foundation/CreatureDatabase.h"
#include "game/units/Character.h"
#include "game/units/CreatureData.h"
#include "game/units/TerritoryWalk.h"
#include "game/units/ToolType.h"

class Creature : public Character {
 public:
  using Data = CreatureData;

  enum class AnimationState : int { Idle = 0, Walk = 1, Run = 2, Attack = 3 };
  /// The animator's state names, indexed by AnimationState.
  static const std::string& StateName(AnimationState state);

  static constexpr float kFirstLegMin = 2.0f, kFirstLegMax = 4.0f, kLegMin = 2.0f, kLegMax = 5.0f;
  static constexpr float kSteer = 2.5f;
  /// A creature the hero has caught up with (closer than this) turns and bites.
  static constexpr float kBiteReach = 1.0f;
  static constexpr float kDropHeight = 0.5f, kPickableHeight = 1.0f, kPickableScatter = 2.0f;

  /// The capacity step of `toolType`: its own base capacity and a fifth of the one below it
  /// (none below the first tool).
  static int Cap(ToolType toolType);
  /// How many goods a kill drops for `normal` authored ones, with the remote drop percentage v
  /// (r = v / 100): above 100 %, ceil(r × normal) but at least `min`, or for none authored
  /// ceil((v − 100) / 10); otherwise floor(r × normal) but at least `min`.
  static int PickableCountAfterDVR(int normal, int min);

  CreatureData* CreatureRecord() const { return creatureData_; }
  glm::vec2 TargetDirection() const { return walk_.heading; }
  bool Patrolling() const { return walk_.walking; }
  float TangentMult() const { return tangentMult_; }
  AnimationState CurrentAnimation() const { return animation_; }

  // ---- patrol ----
  void Patrol(bool newDirection);
  void StopPatrolling();
  void StartAIMovement(bool newDirection);
  void HaltAIMovement();
  /// The patrol's aim: walking speed when calm, running speed while fleeing the hero.
  void UpdateSpeed();
  /// Away from the hero along the shore while fleeing it; otherwise toward its territory.
  glm::vec2 GetDirection();
  /// `direction` bent toward the island's tangent as much as the shore is near.
  glm::vec2 TangentDirection(glm::vec2 direction) const;
  /// Not fleeing: not interacting, or interacting with something other than the hero.
  bool ShouldWalk() const;

  // ---- animation and sound ----
  void Animate(AnimationState state);
  void UpdateAnimation();
  void PlayPanicSound();
  void PlayPainSound();
  void PlayDeathSound();

  // ---- values ----
  /// The creature table row of its kind.
  const CreatureDatabase::CreatureData& Row() const;
  float MaxHealth() const override;
  float BaseDamage() const override;
  int CurrentAmount() const override;
  int CumulativeCapacity() const override;
  int FillCurrent() const override { return CurrentAmount(); }
  int FillMax() const override { return CumulativeCapacity(); }
  std::string LabelStr() const override;
  Pool GetSpawnKey() const override;
  glm::vec4 GetProgressBarColor() const override;
  bool IsInteracting(const Unit& unit) const override { return CurrentInteractedUnit.Get() == &unit; }

  // ---- reactions ----
  void SetData(std::shared_ptr<UnitData> data) override;
  void OnBirth() override;
  void OnDeath(Unit* killedBy) override;
  void OnDespawn() override;
  int OnHit(Unit& target) override;
  bool OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) override;
  /// A drain (negative) or a refill of its stock; drained to nothing it dies, killed by `other`.
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override;
  void OnRotate(const glm::quat& angle) override;
  void ExternalProxyWarn(Unit& proxyBy) override;
  void OnBeginInteraction(Unit& unit) override;
  void OnEndInteraction(Unit* unit) override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;

 protected:
  void Update() override;

 private:
  bool FleeingHero() const;
  void NewTangentMult();

  CreatureData* creatureData_ = nullptr;
  TerritoryWalk walk_;
  float tangentMult_ = 1.0f;
  AnimationState animation_ = AnimationState::Idle;
};

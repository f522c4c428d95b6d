#pragma once
// A character whose identity is the tool it carries: its level is the tool type, what it carries
// fills the tool's cumulative capacity, and a full tool evolves to the next type up to the
// highest tool the house has unlocked. The tool type also sets its damage and its model.
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/Handle.h"
#include "game/units/Character.h"
#include "game/units/EvolverData.h"

class Tool;

class Evolver : public Character {
 public:
  using Data = EvolverData;

  /// The carried tool (authored).
  engine::PartHandle<Tool> tool;
  /// True while the joystick or the AI drives the unit.
  bool engaged = true;
  /// The rest facing, from the tool row's `defaultY` at model spawn.
  glm::quat defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};

  // ---- sums over the tool table ----
  /// Sum of `Required` of the types start … until − 1 (0 when start ≥ until).
  static int RequiredInBetween(ToolType start, ToolType until);
  /// Sum of `baseCapacity` of the types start … until, both included (0 when start > until).
  static int CapacityInBetween(ToolType start, ToolType until);
  /// Sum of `baseCapacity` of the types Tool1 … t.
  static int OverallCapacityUntil(ToolType t);
  /// The capacity an ordinary evolver of `toolType` has in the current world: the base
  /// capacities from the world's first tool up to it.
  static int CumulativeCapacityInWorld(ToolType toolType);
  /// The highest tool the current world's house has unlocked.
  static ToolType MaxToolTypeUnlocked();

  EvolverData* EvolverRecord() const { return evolverData_; }
  ToolType GetToolType() const;

  // ---- values given to the bases ----
  int GetDominationLevel() const override { return static_cast<int>(GetToolType()); }
  ToolType CurrentAssignedToolType() const { return GetToolType(); }
  /// The hero's saved tool.
  static ToolType CurrentSavedToolType();
  Pool GetSpawnKey() const override;
  Pool GetProgressBarPoolKey() const override { return Pool::NumberProgressbarWithLevel; }
  bool InSpecialForm() const override;
  int BaseCapacity() const override;
  int CumulativeCapacity() const override { return BaseCapacity() + ExtraCapacity(); }
  int CurrentAmount() const override;
  int FillCurrent() const override { return CurrentAmount(); }
  int FillMax() const override { return CumulativeCapacity(); }
  float CarryPercentage() const;
  int LoadedCapacity() const override { return FillCurrent(); }
  int MaxCapacity() const override { return FillMax(); }
  int EmptyCapacity() const override { return FillMax() - FillCurrent(); }
  /// The enemy table's damage for the current tool.
  float BaseDamage() const override;
  virtual float DamageDisplayScale() const { return 1.0f; }
  virtual ToolType ToolDownLimit() const { return MaxToolTypeUnlocked(); }
  virtual ToolType ToolUpLimit() const { return MaxToolTypeUnlocked(); }
  virtual bool IsToolAtMinLevel() const;
  virtual bool IsToolAtMaxLevel() const;
  bool HasReachedToolCapacity() const { return CurrentAmount() >= CumulativeCapacity(); }
  /// A full evolver refuses more, except for units that are always pickable.
  bool CullPositiveTransition(bool animate, Unit* unit) override;

  // ---- hooks ----
  virtual void OnToolAnimation(Unit& unit) { (void)unit; }
  virtual void OnReceiveEvent_MotionEngagement();
  virtual void OnReceiveEvent_MotionDisengagement();
  virtual void OnCapacityEmpty() {}
  virtual void OnDeploy() {}
  virtual void OnCapacityReached() {}
  virtual void OnCapacityFull() {}

  // ---- evolution ----
  /// EvolveTo the type `index` levels up, counts the evolution in the save and saves.
  void Evolve(int index);
  /// Sets the tool type; every evolver but the hero shows the new model at once (the hero does so
  /// at the end of its evolution animation).
  virtual void EvolveTo(ToolType newToolType, bool forceEvolve);
  /// Sets the tool type and shows it at once, without the evolution feedback.
  virtual void EvolveImmediate(ToolType newToolType);
  virtual void OnEvolutionComplete(bool evolved);
  /// Full capacity evolves the tool when it may; at the unlocked limit a harvest ends instead.
  /// Returns whether it evolved.
  bool CheckHasReachedToolCapacity();

  // ---- unit overrides ----
  void SetData(std::shared_ptr<UnitData> data) override;
  /// The receiving side of a transaction; `otherTransactor` may be none (grants outside one) and is
  /// never used. Non-rewarded amounts are cut to the free capacity; rewarded ones (`rv`) never.
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override;
  int OnHit(Unit& target) override;
  void OnTakeDamage(Unit* damageBy, float damage, float displayDamage) override;
  void OnDeath(Unit* killedBy) override;
  void OnBirth() override;
  void OnBeginInteraction(Unit& unit) override;
  void OnEndInteraction(Unit* unit) override;
  void OnRotate(const glm::quat& angle) override;
  glm::quat OnGetDefaultRotation() const override { return defaultRotation; }
  void OnHitRateParameterChanged() override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  /// The bars hang from the tool's steady anchor, not from the swinging model.
  engine::Transform* GetProgressBarRenderTarget() const override;
  engine::Transform* GetLevelBarRenderTarget() const override;
  void OnDespawnModelFinished() override;

 protected:
  /// Puts `object` and everything under it on `layer`.
  static void SetLayerRecursively(engine::GameObject& object, int layer);

 private:
  /// Gives the tool the motions of the current tool's family.
  void ApplyToolMotions();

  EvolverData* evolverData_ = nullptr;
};

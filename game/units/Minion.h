#pragma once
// A worker made by a barrack: an evolver that walks by itself and never evolves. Once a second it
// decides where to go: the closest node its tool can take while it has room, else its barrack,
// where it waits. It harvests until full, then waits at its barrack with a waypoint on screen, and
// hands its load to the hero (in the transaction's chunks) whenever the hero comes close. All
// workers share one equipment inventory, whose buffs set their stats (through a MinionUser).
#include <memory>
#include <optional>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "game/meta/MinionUser.h"
#include "game/units/FullWaypoint.h"
#include "game/units/Evolver.h"
#include "game/units/MinionData.h"

class Barrack;

class Minion : public Evolver {
 public:
  using Data = MinionData;

  /// The kinds of worker (saved with the content; every worker plays the same way).
  enum class MinionType : int { Skeleton = 0, Timber = 1, Miner = 2 };

  /// A worker's tool is this many types below the hero's best tool ever, so its domination level
  /// (tool + 4) is that tool: it may harvest whatever the hero's best tool could.
  static constexpr int kToolOffset = 4;
  /// What a worker carries without buffs.
  static constexpr int kBaseCapacity = 5;
  /// A worker this close to its barrack (ground plane) has arrived and waits.
  static constexpr float kBarrackArrival = 2.2f;

  /// The worker's tool for a hero whose best tool is `heroTool`: four types lower, never below
  /// the first tool nor past the tool table (the first age's heroes hold tools 1 to 4).
  static ToolType ToolTypeForHero(ToolType heroTool);
  /// The hit points a new worker starts with: its maximum under the current buffs.
  static float StartingHealth();

  /// The bound record; none until bound.
  MinionData* minionData = nullptr;
  /// The barrack that made it; none until connected.
  engine::Handle<Unit> connectedBarrack;
  /// What it walks to: a resource node or its barrack; none between decisions.
  engine::Handle<Unit> currentTarget;

  /// All workers as an owner of equipment, on the save's worker inventory.
  MinionUser& User() const;

  // ---- stats (from the shared worker inventory) ----
  int BaseCapacity() const override { return kBaseCapacity; }
  int CumulativeCapacity() const override;
  int ExtraCapacity() const override { return CumulativeCapacity() - kBaseCapacity; }
  float MaxHealth() const override;
  float BaseDamage() const override { return 0.25f; }
  float FinalDamage() const override;
  float FinalSpeed() const override;
  float FinalHitRate() const override;
  float FinalVision() const;
  int GetDominationLevel() const override { return static_cast<int>(GetToolType()) + kToolOffset; }
  ToolType ToolDownLimit() const override { return GetToolType(); }
  ToolType ToolUpLimit() const override { return GetToolType(); }
  float DamageDisplayScale() const override { return 0.5f; }
  Pool GetSpawnKey() const override { return Pool::Minion1; }
  Pool GetProgressBarPoolKey() const override { return Pool::NumberProgressbar; }
  bool ShouldSkipProgressbarSpawn() const override { return connectedBarrack.Get() == nullptr; }

  // ---- behaviour ----
  void Connect2Barrack(Unit& barrack);
  /// Refreshes what the barrack, the rooms and the buffs decide: hit rate, tool type (from the
  /// hero's best tool), the full waypoint and the model.
  void OnSkillUpdate() override;
  /// Starts the decision routine again (any running one stops).
  void Patrol();
  void StopPatrolling();
  /// Stands still and stops deciding (while harvesting or handing over).
  void HaltAIMovement();
  /// Chooses the target: the closest node it may harvest while it has room, else its barrack;
  /// follows the target's dispatch so that a node used up makes it decide again at once.
  void SearchTarget();
  Unit* FindClosestResource() const;
  Unit* FindBelongingBarrack() const { return connectedBarrack.Get(); }
  /// Walks toward the target; stands still once it has reached its barrack.
  void CalculateVelocity();
  void JoinDispatch();
  void DisjointDispatch();
  /// Ends the current interaction and lets the sensor choose again.
  void Dispatch();
  void SpawnFullWaypoint();
  void DespawnFullWaypoint();
  /// True while the full waypoint is up (whether or not the interface gives it a look).
  bool FullWaypointShown() const { return fullWaypoint_.Shown(); }
  bool Patrolling() const { return static_cast<bool>(patrol_); }

  // ---- overrides ----
  bool ShouldSkipInteraction(const Unit* unit) const override;
  void OnBeginInteraction(Unit& unit) override;
  void OnEndInteraction(Unit* unit) override;
  void OnToolAnimation(Unit& unit) override;
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override;
  void OnCapacityEmpty() override;
  void OnCapacityReached() override;
  void OnCapacityFull() override;
  void OnBirth() override;
  /// A fallen worker stops deciding and walking (it comes back from its barrack at the next load).
  void OnDeath(Unit* killedBy) override;
  void OnDespawn() override;
  void SetData(std::shared_ptr<UnitData> data) override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;
  void RefreshProgressBar() override;
  void RefreshProgressBarNow() override;
  /// Workers pick nothing up.
  void OnReceiveEvent_OnPick(Unit& pickable) override { (void)pickable; }
  void OnReceiveEvent_OnPick(Unit& pickable, bool animate, bool& picked) override;
  void OnBuffParametersChanged(const std::vector<IUser::BuffPair>& previousBuffPairs);

 private:
  engine::Routine PatrolLoop(std::uint64_t generation);
  void SyncUser() const;
  void PunchBar();
  bool IsTarget(const Unit& unit) const;

  mutable std::optional<MinionUser> user_;
  /// The inventory the owner reads when no save is loaded (tools, bare tests).
  mutable SavedMetaInventoryData unbound_;
  engine::RoutineId patrol_;
  /// Counts patrol starts and stops, so a routine knows when it was replaced.
  std::uint64_t patrolGeneration_ = 0;
  /// The target's binding when it was chosen, and the connection to its dispatch.
  std::uint64_t targetSerial_ = 0;
  engine::SignalId targetConnection_;
  FullWaypoint fullWaypoint_;
  /// The maximum health when the buffs last changed it.
  float announcedMaxHealth_ = 1.0f;
};

#pragma once
// A building in a room that the hero fills with resources once the house has reached its level.
// Complete, it grows the age's good on its own, one product at a time on the world's tick, and
// stacks the products up to its limit; while the hero stands at it, it hands them over one by one.
// All farms share one equipment inventory, whose speed and capacity buffs set the production rate
// and the stack limit (through a FarmUser).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/meta/FarmUser.h"
#include "game/units/FullWaypoint.h"
#include "game/units/FarmData.h"
#include "game/world/Building.h"

class Farm : public Building {
 public:
  using Data = FarmData;
  using FarmType = ::FarmType;

  /// Production added per tick for each point of production speed.
  static constexpr float kProductionPerTick = 0.05f;
  /// Height between two stacked products.
  static constexpr float kStackStep = 0.25f;
  /// Seconds between two products handed over, per product stored when the hero arrived.
  static constexpr float kPickPeriodPerProduct = 0.025f;

  /// Where the products stack (authored).
  engine::PartHandle<engine::GameObject> pickableParent;
  /// The bound record; none until bound.
  FarmData* farmData = nullptr;

  /// All farms as an owner of equipment, on the save's farm inventory.
  FarmUser& User() const;
  /// Whole production speed points: 1 + the speed buff.
  int ProductionSpeed() const;
  /// Products it stacks before it stops: 4 + the capacity buff.
  int ProductionLimit() const;
  bool CanSpawnYield() const;
  int Total() const { return farmData ? farmData->Total() : 0; }
  /// The spawned products, last produced on top (handles: a product that left reads as none).
  std::vector<engine::Handle<Unit>> Products() const;

  // ---- production and picking ----
  /// One world tick: production grows while below the limit, and a product comes when it reaches 1.
  void OnTick() override;
  /// Spawns every stored product (the stack is emptied first) and places them at once.
  void SpawnPickables();
  /// Spawns one product of the record and puts it on top of the stack.
  void SpawnPickable(std::shared_ptr<PickableData> data);
  void PlacePickables(bool immediate);
  void UpdateFarmLabel(bool immediate);
  void UpdateProgressPosition(bool immediate);
  /// Hands the top product to `unit` every period while it stands here (see kPickPeriodPerProduct);
  /// with nothing stored it tries once a frame, so products made meanwhile are handed over too.
  void StartAutoPicking(Unit& unit);
  void StopAutoPicking();
  bool AutoPicking() const { return static_cast<bool>(autoPick_); }
  /// Offers the top product to `unit`; true when it was taken.
  bool TryPick(Unit& unit);
  /// The top product was taken: it leaves the stack and the record.
  void OnPick();
  /// Shows the full waypoint when the stack is at its limit.
  void CheckWarning();
  void SpawnFullWaypoint();
  void DespawnFullWaypoint();
  bool FullWaypointShown() const { return fullWaypoint_.Shown(); }

  // ---- values given to the bases ----
  bool CanReceive() const override;
  std::string UpgradeString() const override { return "UPGRADE\nFARM"; }
  float CullOffset() const override { return 0.2f; }
  bool OverrideUnitRuleProgressbarSpawn() const override { return true; }
  bool ShouldSkipProgressbarSpawn() const override;
  Pool GetProgressBarPoolKey() const override;
  glm::vec4 GetProgressBarColor() const override;
  engine::Transform* GetProgressBarRenderTarget() const override;

  void OnSkillUpdate() override;
  void OnBuildingComplete() override;
  void SetData(std::shared_ptr<UnitData> data) override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;
  void OnInteractionBeginByOtherUnit(Unit& unit) override;
  void OnInteractionEndByOtherUnit(Unit& unit) override;
  /// The products go back to their pool here, once each, whoever else despawns them later.
  void OnDespawn() override;

 private:
  engine::Routine AutoPickLoop(engine::Handle<Unit> unit, float period);
  void DespawnProducts();
  void RemoveRecord(const PickableData* record);

  mutable std::optional<FarmUser> user_;
  mutable SavedMetaInventoryData unbound_;
  // A spawned product and the record it was bound to: a unit that left, or was handed out again
  // for another record, no longer holds it.
  struct Stored {
    engine::Handle<Unit> unit;
    const PickableData* record = nullptr;
    Unit* Held() const;
  };
  /// Products taken by other means (picked by touch, despawned) leave the stack and the record.
  void Prune();
  std::vector<Stored> pickables_;
  engine::RoutineId autoPick_;
  FullWaypoint fullWaypoint_;
};

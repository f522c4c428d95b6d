#pragma once
// A structure raised by deposits: the hero and workers pour resources into it until it reaches its
// maximum, while its builder assembles the model. Buildings standing in a room (farms, barracks,
// unlockers) report their deposits and their completion to it.
#include <memory>
#include <string>

#include "engine/Handle.h"
#include "game/world/BuildingData.h"
#include "game/world/Structure.h"

class Building : public Structure {
 public:
  using Data = BuildingData;

  /// The bound record; none until bound.
  BuildingData* buildingData = nullptr;
  /// The room this building stands in, or none.
  engine::Handle<Building> connectedBuilding;
  /// Blocks movement once the building is complete (authored in the unit's own tree; may be none).
  engine::PartHandle<engine::GameObject> obstacles;

  /// Fraction the builder shows.
  virtual float Percent() const;
  virtual bool IsComplete() const;
  virtual int TotalMax() const;
  /// True when the house's base colour reacts to the hero standing in it (rooms).
  virtual bool EffectsAlpha() const { return false; }
  virtual std::string UpgradeString() const { return ""; }
  virtual void OpenUpgradeScreen() {}
  /// Spawns the model and enables the collider.
  virtual void MakeVisuallyEnabled();
  /// Whether deposits and completion are passed on to the connected building.
  virtual bool CanDoSubTransaction() const { return true; }
  /// Runs once, when a deposit completes the building.
  virtual void OnBuildingComplete();
  /// A building standing in this one received `value`.
  virtual void OnSubTransaction(int value) { (void)value; }
  /// A building standing in this one was completed.
  virtual void OnSubBuildingComplete() {}

  int TotalCurrent() const { return buildingData ? buildingData->current : 0; }
  int UsableAt() const { return buildingData ? buildingData->UsableAt() : 0; }
  Building* ConnectedBuilding() const { return connectedBuilding.Get(); }
  /// Stores the room and places this building at the room's position plus its record's position
  /// (records inside a room keep positions relative to it).
  void SetConnectedBuilding(Building* building);
  void SetObstacles(bool active);
  /// Adds the whole maximum in one deposit, when the building can receive.
  void AutoComplete();

  void SetData(std::shared_ptr<UnitData> data) override;
  bool ShouldSkipSpawn() const override;
  bool ShouldSkipLevelBarSpawn() const override;
  bool ShouldSkipProgressbarSpawn() const override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;
  void OnInteractionBeginByOtherUnit(Unit& unit) override;
  void OnInteractionEndByOtherUnit(Unit& unit) override;
  int LoadedCapacity() const override { return TotalCurrent(); }
  int MaxCapacity() const override { return TotalMax(); }
  int EmptyCapacity() const override { return TotalMax() - TotalCurrent(); }
  /// A deposit: adds `amount` (unclamped), shows it, completes the building when it reaches its
  /// maximum and passes the amount on to the room.
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override;

 protected:
  /// Adds the amount to the record and shows it on the builder and the bar.
  void AddAndShow(int amount);
  /// The bar's label in the buildings' style.
  void SetBarLabel();
  void SetColliderEnabled(bool enabled);
};

#pragma once
// The world's base: the structure that owns the rooms of the run. Binding its record spawns every
// saved room into the world, in order; the house itself shows no model and no bars.
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "game/units/HouseData.h"
#include "game/world/Structure.h"

class Building;
class Room;

class House : public Structure {
 public:
  using Data = HouseData;

  /// The bound record; none until bound.
  HouseData* houseData = nullptr;
  /// The spawned rooms, in record order.
  std::vector<engine::Handle<Unit>> rooms;

  /// The room of the last record, or none.
  Unit* LastRoom() const;

  /// The first and last tools of the current world (from its house row, set by the level loader).
  static ToolType MinToolOfWorld();
  static ToolType MaxToolOfWorld();
  /// The highest tool the world's house has unlocked.
  static ToolType MaxToolTypeUnlocked();
  /// The tool row's own capacity.
  static int BaseCapacity(ToolType toolType);
  /// The capacities of the world's tools from its first one up to `toolType`.
  static int CumulativeCapacityInWorld(ToolType toolType);

  /// The first building of the rooms, in order, that takes deposits now (an incomplete room, or a
  /// farm or barrack of a complete one), or none.
  Building* GetDeployableBuilding() const;
  /// The first room that is discovered and not complete, or none.
  Unit* GetDeployableRoom() const;
  /// Every room shows and takes deposits; the last one shows its waypoint.
  void MakeVisuallyEnabled();
  /// The room at `roomIndex` becomes the target of onboarding step `step` (nothing outside the list).
  void OnboardToRoom(Onboarding step, int roomIndex);

  /// What the rooms of the current age (and any after it) ask and hold; rooms of earlier ages are
  /// left out. A room whose age's last tool is unlocked takes nothing more, so it counts as full.
  int TotalMax() const;
  int TotalCurrent() const;
  /// TotalCurrent / TotalMax; 0 while there is nothing to fill.
  float TotalPercent() const;
  /// The rooms of the current age hold all they ask: one half of a finished world (its outposts
  /// are the other). False while the house has no room of this age.
  bool IsTotalComplete() const;
  /// The world's house unlocks the tool after its highest unlocked one, never past the age's
  /// last tool (`MaxToolOfWorld`); false when nothing changed.
  static bool UnlockNextTool();
  /// Sets the world house's highest unlocked tool (the loader, completing earlier ages).
  static void UnlockTool(ToolType toolType);

  /// The first full load of the run: the world's rooms, hidden until then, show and take
  /// deposits, and the first of them is onboarded to Deploy.
  static void OnboardFirstDeploy();

  /// Binds the record and spawns its rooms through the world (rooms of the old world were
  /// despawned with it).
  void SetData(std::shared_ptr<UnitData> data) override;
  Pool GetSpawnKey() const override { return Pool::Image; }
  /// The house has no model, so neither has it bars.
  void OnSpawnModel(bool naturalSpawn) override { (void)naturalSpawn; }
  void OnDespawnModel() override {}
  void OnUnitCulled() override {}
  void OnUnitDeculled() override {}
  void OnDespawn() override;
};

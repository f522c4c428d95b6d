#pragma once
// The world's base: the structure that owns the rooms of the run. Binding its record spawns every
// saved room into the world, in order; the house itself shows no model and no bars.
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "game/units/HouseData.h"
#include "game/world/Structure.h"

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

#pragma once
// A unit that stands still and holds an amount: resource nodes, the house, portals, effigies and
// every building. Its model is spawned as soon as it is bound. When the hero touches one it cannot
// work yet, a small display over it names the tool it needs.
#include <memory>
#include <string>

#include "engine/Handle.h"
#include "game/foundation/VisualData.h"
#include "game/world/Fillable.h"
#include "game/world/StructureData.h"

class IRequirementDisplay;

class Structure : public Fillable {
 public:
  using Data = StructureData;

  /// The bound record (the same object as the saved data); none until bound.
  StructureData* structureData = nullptr;
  /// True while the hero touches this structure without being able to work it.
  bool DisplayingRequiredTool = false;
  /// The required-tool display from pool `DisplayBar`, or none.
  engine::Handle<engine::GameObject> displayBar;

  /// Binds the record, then spawns the model.
  void SetData(std::shared_ptr<UnitData> data) override;
  Pool GetSpawnKey() const override;
  /// The fill shown by the progress bar.
  virtual float LinearPercent() const;
  /// "current/Max".
  virtual std::string CurrentAmountStr() const;

  /// Seconds the hero's assist waits before guiding here: wayTime + 3.
  int WayTime() const;
  /// Raises wayTime by `amount`, to at most 10.
  void IncreaseWayTime(int amount);

  void OnInteractionBeginByOtherUnit(Unit& unit) override;
  void OnInteractionEndByOtherUnit(Unit& unit) override;
  /// Shows the tool this structure needs over it (nothing while culled).
  void SpawnRequiredToolDisplay();
  /// Shows that `required` keys are needed, at the same place.
  void DisplayRequiredKey(int required);
  void DespawnRequiredToolDisplay();
  void OnDespawn() override;
  void OnUnitCulled() override;
  void OnUnitDeculled() override;

  /// The required-tool display, or none.
  IRequirementDisplay* RequirementDisplay() const;

  /// Plays the haptic preset of `member` from the published visual data.
  static void Vibrate(VisualData::PlatformVib VisualData::Vib::*member);

 private:
  IRequirementDisplay* SpawnDisplay();
};

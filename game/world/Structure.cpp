/*
 * Ties a structure to its record and keeps its model and requirement display in step with culling
 * and player contact. Contact by a player who lacks the level sets DisplayingRequiredTool. That
 * flag survives culling while the display object goes back to its pool, so coming back on screen
 * can build the display again. Tool and key displays both go through SpawnDisplay, which returns
 * the previous one first, so a structure holds at most one.
 */
#include "game/world/Structure.h"

#include <algorithm>

#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/ui/SettingsManager.h"
#include "game/world/IRequirementDisplay.h"
#include "game/units/ICharacterLinks.h"

void Structure::SetData(std::shared_ptr<UnitData> data) {
  // Taken before the move below empties `data`. The pointer does not own the record, and it is
  // null when the record is of another kind.
  structureData = dynamic_cast<StructureData*>(data.get());
  Fillable::SetData(std::move(data));
  // GetSpawnKey reads structureData, so the model can only be requested once the pointer is set.
  OnSpawnModel(true);
}

Pool Structure::GetSpawnKey() const { return structureData ? structureData->ModelPoolKey() : Pool::Image; }

float Structure::LinearPercent() const { return structureData ? structureData->Percent() : 0.0f; }

std::string Structure::CurrentAmountStr() const {
  if (!structureData) return "0/0";
  return std::to_string(structureData->current) + "/" + std::to_string(structureData->Max());
}

// Without a record the wait is 3 s; with wayTime at its cap of 10 it is 13 s.
int Structure::WayTime() const { return (structureData ? structureData->wayTime : 0) + 3; }

void Structure::IncreaseWayTime(int amount) {
  // At 9, a raise by 3 gives min(12, 10) = 10.
  if (structureData) structureData->wayTime = std::min(structureData->wayTime + amount, 10);
}

void Structure::OnInteractionBeginByOtherUnit(Unit& unit) {
  if (unit.GetUnitType() != UnitType::Player) return;
  if (!GameDataExtensions::Rules(GetUnitType()).displayRequirement || unit.CanDominate(*this)) return;
  // Set before the spawn, which shows nothing while culled; OnUnitDeculled then relies on the
  // flag.
  DisplayingRequiredTool = true;
  SpawnRequiredToolDisplay();
  RejectShakeUnitModel();
  Vibrate(&VisualData::Vib::resourceDenyVib);
}

void Structure::OnInteractionEndByOtherUnit(Unit& unit) {
  if (unit.GetUnitType() != UnitType::Player) return;
  DisplayingRequiredTool = false;
  DespawnRequiredToolDisplay();
}

IRequirementDisplay* Structure::SpawnDisplay() {
  DespawnRequiredToolDisplay();
  if (!IsVisibleByCullSystem()) return nullptr;
  engine::GameObject* object = PoolManager::Spawn(Pool::DisplayBar);
  if (!object) return nullptr;
  // Kept even if the object lacks the display component, so DespawnRequiredToolDisplay can still
  // return it to the pool.
  displayBar = object->GetHandle();
  IRequirementDisplay* display = object->GetComponent<IRequirementDisplay>();
  if (display)
    if (engine::Transform* target = GetLevelBarRenderTarget())
      display->Follow(*target, GameDataExtensions::Rules(GetUnitType()).requiredUp);
  return display;
}

void Structure::SpawnRequiredToolDisplay() {
  IRequirementDisplay* display = SpawnDisplay();
  if (!display) return;
  // Domination levels and tool types share one numbering: level 3 asks for tool 3, which shows as
  // locked while the highest unlocked tool is 2.
  const auto tool = static_cast<ToolType>(GetDominationLevel());
  const bool locked = static_cast<int>(tool) > static_cast<int>(ICharacterLinks::Get().MaxToolTypeUnlocked());
  display->ShowTool(tool, locked);
}

void Structure::DisplayRequiredKey(int required) {
  if (IRequirementDisplay* display = SpawnDisplay()) display->ShowKeys(required);
}

void Structure::DespawnRequiredToolDisplay() {
  engine::GameObject* object = displayBar.Get();
  // Cleared before the object is handed back, so a second call finds nothing and cannot return it
  // twice.
  displayBar.Reset();
  if (!object) return;
  if (IRequirementDisplay* display = object->GetComponent<IRequirementDisplay>()) display->ResetDisplay();
  PoolManager::Despawn(Pool::DisplayBar, *object);
}

IRequirementDisplay* Structure::RequirementDisplay() const {
  engine::GameObject* object = displayBar.Get();
  return object ? object->GetComponent<IRequirementDisplay>() : nullptr;
}

void Structure::OnDespawn() {
  Fillable::OnDespawn();
  DespawnRequiredToolDisplay();
  DisplayingRequiredTool = false;
}

void Structure::OnUnitCulled() {
  OnDespawnModel();
  // DisplayingRequiredTool is left as it is, for OnUnitDeculled to read.
  DespawnRequiredToolDisplay();
}

void Structure::OnUnitDeculled() {
  OnSpawnModel(false);
  if (DisplayingRequiredTool) SpawnRequiredToolDisplay();
}

void Structure::Vibrate(VisualData::PlatformVib VisualData::Vib::*member) {
  // The member pointer picks one preset inside `vib`, so callers need no visual data of their own.
  // Until that data is published nothing plays.
  if (const VisualData* visual = SSingleton<VisualData>::THIS) SettingsManager::Vibrate((visual->vib.*member).hapticAndroid);
}

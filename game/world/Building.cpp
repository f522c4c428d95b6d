/*
 * Keeps a building's record, its builder, its progress bar and its room in step as deposits
 * arrive. SetData binds the record and derives the collider and obstacles from it; the spawn hooks
 * then show the stored amount on the model and the bar. Later changes come through OnTransaction,
 * which updates the record and the display, completes the building once and reports to the room.
 * Until the Harvest onboarding step is complete, spawning is skipped and the collider stays off.
 */
#include "game/world/Building.h"

#include "engine/physics/Collider.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/guidance/Onboarding.h"
#include "game/world/World.h"

float Building::Percent() const {
  const int max = TotalMax();
  return max > 0 ? static_cast<float>(TotalCurrent()) / static_cast<float>(max) : 0.0f;
}

// Without a record both sides are 0, so an unbound building counts as complete although Percent
// gives 0.
bool Building::IsComplete() const { return TotalCurrent() >= TotalMax(); }

int Building::TotalMax() const { return buildingData ? buildingData->Max() : 0; }

void Building::MakeVisuallyEnabled() {
  OnSpawnModel(true);
  SetColliderEnabled(true);
}

void Building::OnBuildingComplete() {
  OnDespawnProgressBar();
  OnDispatchInvoke();
  SetObstacles(true);
  if (Building* room = ConnectedBuilding(); room && CanDoSubTransaction()) room->OnSubBuildingComplete();
}

void Building::SetConnectedBuilding(Building* building) {
  connectedBuilding = building;
  // The sum ignores the room's rotation, and clearing the room leaves the building where it
  // stands.
  if (building && buildingData) GetTransform().SetPosition(building->Position() + buildingData->position);
}

void Building::SetObstacles(bool active) {
  if (obstacles) obstacles->SetActive(active);
}

void Building::AutoComplete() {
  if (CanReceive()) OnTransaction(nullptr, TotalMax(), false, false);
}

void Building::SetColliderEnabled(bool enabled) {
  if (engine::Collider* collider = unitCollider.Get()) collider->SetEnabled(enabled);
}

void Building::SetData(std::shared_ptr<UnitData> data) {
  // Read before the move below, which empties `data`. The pointer owns nothing and is null for a
  // record of another type.
  buildingData = dynamic_cast<BuildingData*>(data.get());
  Structure::SetData(std::move(data));
  SetColliderEnabled(OnboardingExtensions::IsComplete(Onboarding::Harvest) && !IsComplete());
  // A record that is already full blocks movement from the start, without OnBuildingComplete
  // running.
  SetObstacles(IsComplete());
}

bool Building::ShouldSkipSpawn() const { return OnboardingExtensions::IsNotComplete(Onboarding::Harvest); }

bool Building::ShouldSkipLevelBarSpawn() const { return OnboardingExtensions::IsNotComplete(Onboarding::Harvest); }

bool Building::ShouldSkipProgressbarSpawn() const {
  return IsComplete() || OnboardingExtensions::IsNotComplete(Onboarding::Harvest);
}

void Building::OnSpawnModelFinished(bool naturalSpawn) {
  Structure::OnSpawnModelFinished(naturalSpawn);
  SetPercentBuilderImmediate(Percent());
  if (EffectsAlpha()) World::SetBaseHiddenState(true);
}

void Building::SetBarLabel() {
  OnSetText(CurrentAmountStr(), "", 0, 0.0f, 20.0f, false, GameDataExtensions::Rules(GetUnitType()).displayResourceIcon);
}

void Building::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Structure::OnSpawnProgressBarFinished(naturalSpawn);
  OnProgressChangedImmediate(LinearPercent());
  SetBarLabel();
}

void Building::OnInteractionBeginByOtherUnit(Unit& unit) {
  Structure::OnInteractionBeginByOtherUnit(unit);
  if (EffectsAlpha()) World::SetBaseHiddenState(false);
  Vibrate(&VisualData::Vib::buildingInteractionVib);
  if (!IsComplete() && CanReceive()) ExpandBuilderZone(1.15f, 0.0f);
}

void Building::OnInteractionEndByOtherUnit(Unit& unit) {
  Structure::OnInteractionEndByOtherUnit(unit);
  if (EffectsAlpha()) World::SetBaseHiddenState(true);
  if (!IsComplete() && CanReceive()) ExpandBuilderZone(1.0f, 0.0f);
}

void Building::AddAndShow(int amount) {
  // The record changes first, since both fractions and the label below are read from it.
  if (buildingData) buildingData->current += amount;
  SetPercentBuilder(Percent());
  OnProgressChanged(LinearPercent());
  SetBarLabel();
}

void Building::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  (void)otherTransactor, (void)transactional, (void)rv;
  // Completion runs on the deposit that reaches the maximum, never again for later ones.
  const bool wasComplete = IsComplete();
  AddAndShow(amount);
  if (!wasComplete && IsComplete()) OnBuildingComplete();
  // Follows the completion, so on the last deposit the room hears OnSubBuildingComplete before the
  // amount.
  if (Building* room = ConnectedBuilding(); room && CanDoSubTransaction()) room->OnSubTransaction(amount);
}

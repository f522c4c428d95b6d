/*
 * Runs a building that turns a finished construction into a worker. SetData binds the saved data
 * and brings back a worker already recorded in it; OnBuildingComplete records a new one, and both
 * go through SpawnCurrentCharacter to SpawnNow, which places the worker and then respawns the
 * model. The record in barrackData->characterData decides whether there is anyone to spawn, so it
 * has to be filled first. Until completion, CanReceive compares the house level with UsableAt and
 * so chooses between the open and the locked look.
 */
#include "game/units/Barrack.h"

#include "engine/Scene.h"
#include "engine/render/ModelTemplates.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/guidance/AnalyticsManager.h"
#include "game/units/BuildingLook.h"
#include "game/units/Minion.h"
#include "game/world/IStructureLinks.h"
#include "game/world/World.h"

namespace {
// The first look of an unlocked barrack waits for the room's own reveal to settle.
constexpr float kPopDelay = 2.75f;
}  // namespace

// With UsableAt() at 3, a house at level 2 gives 2 >= 3, so the barrack stays locked; level 3
// opens it. Without a world the level counts as 0.
bool Barrack::CanReceive() const {
  const int houseLevel = World::THIS ? World::THIS->HouseLevel() : 0;
  return !IsComplete() && houseLevel >= UsableAt();
}

// Holds until OnBuildingComplete raises deploy from 0 to 1; a barrack without data also allows it.
bool Barrack::CanDoSubTransaction() const { return !barrackData || barrackData->deploy == 0; }

Pool Barrack::GetSpawnKey() const {
  if (!barrackData) return Pool::Image;
  return IsComplete() ? Pool::BarrackPodium : barrackData->ModelPoolKey();
}

Pool Barrack::GetProgressBarPoolKey() const {
  return IsComplete() ? Pool::NumberProgressbar2 : Pool::NumberProgressbarPlus;
}

bool Barrack::ShouldSkipProgressbarSpawn() const { return IsComplete() || Building::ShouldSkipProgressbarSpawn(); }

glm::vec4 Barrack::GetProgressBarColor() const {
  const VisualData* visual = SSingleton<VisualData>::THIS;
  return visual ? visual->buildProgressColor : Building::GetProgressBarColor();
}

// ---- the worker ----

void Barrack::SpawnCurrentCharacter(float delay) {
  // A new request replaces a pending one, so two delays never both spawn a worker.
  spawnDelay_.Kill();
  if (!barrackData || !barrackData->characterData) return;
  if (delay <= 0.0f) {
    SpawnNow();
    return;
  }
  const engine::Handle<Barrack> self(this);
  // The serial ties the delayed call to the present binding: if the barrack is gone or bound anew
  // when the delay ends, nothing spawns.
  const std::uint64_t serial = BindingSerial();
  spawnDelay_ = GetScene().Tweens().DelayedCall(delay, [self, serial] {
    if (Barrack* barrack = self.Get(); barrack && barrack->BindingSerial() == serial) barrack->SpawnNow();
  });
}

void Barrack::SpawnNow() {
  World* world = World::THIS;
  if (!world || !barrackData || !barrackData->characterData) return;
  // The worker comes out of its barrack at every load, wherever it was when the world was left.
  barrackData->characterData->position = Position();
  Unit* unit = world->SpawnUnit(barrackData->characterData);
  // A null unit or one that is not a Minion ends here, before the link to the barrack and the
  // podium.
  auto* worker = dynamic_cast<Minion*>(unit);
  if (!worker) return;
  worker->Connect2Barrack(*this);
  minions.emplace_back(worker);
  // Now the podium.
  OnSpawnModel(true);
}

void Barrack::OnSkillUpdate() {
  Building::OnSkillUpdate();
  // Iterates over a copy, so a worker's update may change minions without invalidating the loop.
  const std::vector<engine::Handle<Unit>> list = minions;
  for (const auto& handle : list)
    if (Unit* worker = handle.Get()) worker->OnSkillUpdate();
}

void Barrack::OnBuildingComplete() {
  Building::OnBuildingComplete();
  // Nothing more to take: the hero lets go of it and walks on to its worker.
  SetColliderEnabled(false);
  IStructureLinks::Get().WarnSensors(*this);
  IStructureLinks::Get().OnWorkerCreated();
  ParticleManagerExtensions::Play(Particle::UnlockedWorker, Position());
  AudioManagerExtensions::PlayOneShot(SFX::WorkerAdded);
  if (barrackData) {
    // Must come before SpawnCurrentCharacter, which returns at once when there is no
    // characterData.
    barrackData->characterData = std::make_shared<MinionData>(
        Position(), Minion::ToolTypeForHero(Evolver::CurrentSavedToolType()), 0, true, Minion::StartingHealth());
  }
  SpawnCurrentCharacter(0.0f);
  ExpandBuilderZone(0.0f, 0.25f);
  if (barrackData) barrackData->deploy += 1;
  if (AnalyticsManager* analytics = AnalyticsManager::THIS) {
    const Building* room = ConnectedBuilding();
    analytics->BuildingComplete(World::THIS ? World::THIS->HouseLevel() : 0,
                                (room ? room->DisplayName() : std::string("-")) + "_" + Owner().Name());
  }
}

// ---- binding and look ----

void Barrack::SetData(std::shared_ptr<UnitData> data) {
  // Taken before the shared pointer is moved on to the base; data of another type leaves it null,
  // and then no worker spawns.
  barrackData = dynamic_cast<BarrackData*>(data.get());
  minions.clear();
  Building::SetData(std::move(data));
  SpawnCurrentCharacter(0.0f);
}

void Barrack::OnSpawnModelFinished(bool naturalSpawn) {
  Building::OnSpawnModelFinished(naturalSpawn);
  // One podium for every age, in the colours of the barrack's own.
  if (engine::GameObject* model = UnitModelObject.Get(); model && barrackData)
    if (auto* recipe = model->GetComponentInChildren<engine::RecipeModel>())
      recipe->SetAge(static_cast<int>(barrackData->barrackType));
  const bool receiving = CanReceive();
  SetZoneState(!IsComplete() && receiving);
  if (IsComplete()) SetPercentBuilderImmediate(0.0f);
  if (receiving) BuildingLook::PopOnce(*this, kPopDelay, 1.0f);
}

// A complete barrack only loses its full label; a locked one gets the locked display without the
// base class's setup.
void Barrack::OnSpawnProgressBarFinished(bool naturalSpawn) {
  SetFullLabel(false);
  if (IsComplete()) return;
  const bool receiving = CanReceive();
  if (receiving) {
    Building::OnSpawnProgressBarFinished(naturalSpawn);
    SetBottomText(BuildingLook::Text("gongren"));
  } else {
    BuildingLook::ShowLocked(*this, "gongren");
  }
}

void Barrack::OnInteractionBeginByOtherUnit(Unit& unit) {
  Building::OnInteractionBeginByOtherUnit(unit);
  if (unit.GetUnitType() == UnitType::Player && !IsComplete() && !CanReceive())
    BuildingLook::ShowLockedTouch(*this, "gongren", true);
}

void Barrack::OnInteractionEndByOtherUnit(Unit& unit) {
  Building::OnInteractionEndByOtherUnit(unit);
  if (unit.GetUnitType() == UnitType::Player && !IsComplete() && !CanReceive())
    BuildingLook::ShowLockedTouch(*this, "gongren", false);
}

void Barrack::OnDespawn() {
  // Stops a delayed worker from appearing after the barrack has left; clearing minions below drops
  // only the handles.
  spawnDelay_.Kill();
  Building::OnDespawn();
  minions.clear();
}

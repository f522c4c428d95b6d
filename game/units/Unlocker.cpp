#include "game/units/Unlocker.h"

#include <string>

#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/units/BuildingLook.h"
#include "game/units/UnitSensor.h"
#include "game/world/Room.h"
#include "game/world/World.h"

namespace {
// The placeholder pops in once the room's own growth has begun.
constexpr float kGrowDelay = 0.15f;
constexpr float kGrowSeconds = 0.15f;

// The name of what it unlocks, under its bar, as that building's own bar names it.
std::string UnlockedName(const BuildingData* unlocked) {
  if (!unlocked) return "";
  switch (unlocked->type) {
    case UnitType::Farm: return BuildingLook::Text("nongchang");
    case UnitType::Barrack: return BuildingLook::Text("gongren");
    default: return "";
  }
}

}  // namespace

bool Unlocker::CanReceive() const { return World::THIS && World::THIS->HouseLevel() >= UsableAt(); }

Pool Unlocker::GetSpawnKey() const {
  if (!unlockerData || !unlockerData->unlockedBuildingData) return Pool::Image;
  return unlockerData->unlockedBuildingData->GetModelKey();
}

void Unlocker::SetData(std::shared_ptr<UnitData> data) {
  unlockerData = dynamic_cast<UnlockerData*>(data.get());
  Building::SetData(std::move(data));
  GrowUnitModel(0.0f, 1.0f, kGrowSeconds, engine::Ease::OutBack, kGrowDelay);
}

void Unlocker::OnSpawnModelFinished(bool naturalSpawn) {
  Building::OnSpawnModelFinished(naturalSpawn);
  // Whole but see-through: what will stand here once the unlocker is filled.
  SetPercentBuilderImmediate(1.0f);
  if (UnitModel* model = Model()) model->ForeShadow();
  SetZoneState(CanReceive());
}

void Unlocker::OnSpawnProgressBarFinished(bool naturalSpawn) {
  SetFullLabel(false);
  SetBottomText(UnlockedName(unlockerData ? unlockerData->unlockedBuildingData.get() : nullptr));
  if (naturalSpawn) OnZeroWidthProgressBar();
  if (CanReceive()) {
    OnProgressChangedImmediate(Percent());
    OnSetText(CurrentAmountStr(), "", 0, 0.0f, 0.0f, false, false);
  } else {
    OnProgressChangedImmediate(0.0f);
    OnSetText("", BuildingLook::Text("xuyaoshidai") + std::to_string(UsableAt()), 1, 0.0f, 0.0f, false, false);
  }
}

void Unlocker::OnBuildingComplete() {
  // The building comes in first, so the room counting its buildings sees one still to raise.
  const std::shared_ptr<UnitData> keep = SavedData();
  if (auto* room = dynamic_cast<Room*>(ConnectedBuilding()); room && unlockerData)
    room->ExchangeUnlocker(*this, *unlockerData);
  Building::OnBuildingComplete();
  ParticleManagerExtensions::Play(Particle::Unlocked, Position());
  AudioManagerExtensions::PlayOneShot(SFX::UnlockStructure);
  UnitSensor::WarnAll(*this);
  OnRemoveFromUnits();
}

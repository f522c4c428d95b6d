/*
 * Runs a structure that takes deliveries until it is complete, layering its own effects over the
 * `Zoner` base. `SetData` binds the record, joins the world and leaves the outpost inactive while
 * the light onboarding step is open; `Show` activates it and grows its zone. Each transaction
 * plays feedback, and completion rewards a key and removes the waypoint and collider. Completion
 * also decides what a fresh spawn shows.
 */
#include "game/world/Outpost.h"

#include <algorithm>

#include "engine/Scene.h"
#include "game/foundation/SSingleton.h"
#include "game/world/IStructureLinks.h"

float Outpost::VisionRadius() const { return outpostData ? outpostData->CurrentVisionRadius() : 0.0f; }

bool Outpost::ShouldSkipProgressbarSpawn() const {
  return IsComplete() || OnboardingExtensions::IsNotComplete(Onboarding::LightOnProgress);
}

void Outpost::SetData(std::shared_ptr<UnitData> data) {
  // Cast before `data` is moved on; a record of another type gives null, which later uses check
  // for.
  outpostData = dynamic_cast<OutpostData*>(data.get());
  Zoner::SetData(std::move(data));
  RegisterZoner();
  World* world = World::THIS;
  if (world) world->JoinAsOutpost(*this);
  // The index is looked up after joining, when the world knows this outpost; without a world it is
  // −1.
  SetWayPoint(IStructureLinks::Get().OutpostWaypoint(world ? world->IndexOfOutpost(*this) : -1));
  const bool lightOn = OnboardingExtensions::IsComplete(Onboarding::LightOnProgress);
  if (lightOn && !IsComplete()) WaypointTo();
  SetColliderEnabled(!IsComplete());
  if (!lightOn) {
    Owner().SetActive(false);
    SetZoneEffectVisualEffectRadius(0.0f);
  }
}

void Outpost::Show() {
  if (outpostData) outpostData->discovered = true;
  Owner().SetActive(true);
  const float target = VisionRadius();
  engine::Transform& t = GetTransform();
  t.SetLocalScale(glm::vec3(0.0f));
  // Stops an earlier reveal, so two tweens do not drive the same scale.
  showTween_.Kill();
  const engine::Handle<Outpost> self(this);
  showTween_ = GetScene()
                   .Tweens()
                   .Scale(t, 1.0f, 0.25f)
                   .SetUnscaled()
                   .SetEase(engine::Ease::OutSine)
                   .OnUpdate([self, target] {
                     Outpost* outpost = self.Get();
                     if (!outpost) return;
                     // The zone radius follows the tween's progress: at 0.4, a target of 10 gives
                     // 4.
                     outpost->SetZoneEffectVisualEffectRadius(target *
                                                              std::clamp(outpost->showTween_.ElapsedPercentage(), 0.0f, 1.0f));
                     outpost->WaypointTo();
                   });
}

void Outpost::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  Zoner::OnTransaction(otherTransactor, amount, transactional, rv);
  EmitParticleSystem(1);
  if (const VisualData* visual = SSingleton<VisualData>::THIS)
    AnimateUnitModelEmission(visual->outpostTransactionGradient, 0.25f);
  PunchUpUnitModel(0.05f, 0.15f);
  IStructureLinks::Get().OnOutpostDeployed(amount);
}

void Outpost::OnBuildingComplete() {
  IStructureLinks& links = IStructureLinks::Get();
  // The plus image's position is read before the next line clears the image.
  links.RewardKey(*this, GetPlusImagePosition());
  SetPlusImage({}, false);
  Zoner::OnBuildingComplete();
  SetColliderEnabled(false);
  links.WarnSensors(*this);
  HideWaypoint();
  PlayParticleSystem();
  Vibrate(&VisualData::Vib::buildCompleteVib);
  links.OnOutpostBuilt();
  links.AssistHero(std::nullopt);
}

void Outpost::OnSpawnModelFinished(bool naturalSpawn) {
  Zoner::OnSpawnModelFinished(naturalSpawn);
  if (IsComplete())
    PlayParticleSystem();
  else
    StopParticleSystem();
}

void Outpost::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Zoner::OnSpawnProgressBarFinished(naturalSpawn);
  // A respawned bar starts at the recorded progress.
  if (outpostData) OnProgressChangedImmediate(outpostData->Percent());
  SetBarLabel();
  if (!IsComplete()) SetPlusImage(IStructureLinks::Get().KeySprite(), false);
  SetBottomText("哨站");
}

void Outpost::OnDespawn() {
  // Killed first so the reveal cannot go on scaling a despawned outpost.
  showTween_.Kill();
  Zoner::OnDespawn();
}

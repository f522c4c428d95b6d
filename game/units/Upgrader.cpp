/*
 * Drives the pad from contact events: the hero's arrival starts a linear tween on the ring, and
 * his leaving, the tween's end or a despawn kills it. The tween's callbacks reach the pad and its
 * building through handles, so either may be gone by the time they run.
 */
#include "game/units/Upgrader.h"

#include <memory>

#include "engine/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/world/Structure.h"

void Upgrader::Set(Building& served) {
  // Assigned before the model is spawned, because OnSpawnModelFinished reads it for the pad's
  // text.
  building = &served;
  SetData(std::make_shared<UnitData>(UnitType::Upgrader, Position(), true));
  OnSpawnModel(true);
}

void Upgrader::OnSpawnModelFinished(bool naturalSpawn) {
  Unit::OnSpawnModelFinished(naturalSpawn);
  SetFill(0.0f);
  if (const Building* served = building.Get()) SetText(served->UpgradeString());
}

void Upgrader::StarTimer() {
  // A second start replaces the running fill, so two tweens never write the same ring.
  timer_.Kill();
  SetFillSize(kFillingSize);
  const engine::Handle<Upgrader> self(this);
  timer_ = GetScene()
               .Tweens()
               .Value(0.0f, 1.0f, kFillSeconds,
                      [self](float fill) {
                        if (Upgrader* pad = self.Get()) pad->SetFill(fill);
                      })
               .SetEase(engine::Ease::Linear)
               .SetTarget(this)
               .OnComplete([self] {
                 Upgrader* pad = self.Get();
                 if (!pad) return;
                 // Emptied before the screen opens; filling again takes a new contact.
                 pad->StopTimer();
                 if (Building* served = pad->building.Get()) served->OpenUpgradeScreen();
               });
}

void Upgrader::StopTimer() {
  timer_.Kill();
  timer_.Reset();
  SetFillSize(1.0f);
  SetFill(0.0f);
}

void Upgrader::OnInteractionBeginByOtherUnit(Unit& unit) {
  if (unit.GetUnitType() != UnitType::Player) return;
  Structure::Vibrate(&VisualData::Vib::uiClickVib);
  StarTimer();
}

void Upgrader::OnInteractionEndByOtherUnit(Unit& unit) {
  if (unit.GetUnitType() == UnitType::Player) StopTimer();
}

void Upgrader::OnDespawn() {
  timer_.Kill();
  timer_.Reset();
  building = nullptr;
  Unit::OnDespawn();
}

/*
 * Holds the place of a unit that is not yet discovered, and swaps itself for that unit when
 * something touches its trigger. Create takes a pooled object and gives it the record;
 * ForeshadowModel may then load a smaller preview of the unit's model under it. Discover marks the
 * record, spawns the real unit and sends the point back to its pool, which also cancels or returns
 * the preview.
 */
#include "game/world/DiscoveryPoint.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/PoolManager.h"
#include "game/world/Unit.h"
#include "game/world/World.h"

DiscoveryPoint* DiscoveryPoint::Create(const glm::vec3& position, std::shared_ptr<UnitData> unitData) {
  World* world = World::THIS;
  engine::GameObject* parent = world ? world->discoveryPointParent.Get() : nullptr;
  engine::GameObject* object = PoolManager::Spawn(Pool::DiscoveryPoint, parent);
  if (!object) return nullptr;
  DiscoveryPoint* point = object->GetComponent<DiscoveryPoint>();
  if (!point) point = &object->AddComponent<DiscoveryPoint>();
  engine::Transform& t = object->GetTransform();
  t.SetPosition(position);
  t.SetLocalEulerAngles({0.0f, object->GetScene().CosmeticRandom().Range(-15.0f, 15.0f), 0.0f});
  point->unitData_ = std::move(unitData);
  return point;
}

void DiscoveryPoint::ForeshadowModel() {
  if (!unitData_ || HasForeshadow()) return;
  const Pool key = unitData_->GetModelKey();
  if (key == Pool::Cross) return;
  // Remembered because the model must go back to the pool it came from.
  foreshadowKey_ = key;
  // The load may finish after this point is gone, so the callback holds a handle and checks it.
  const engine::Handle<DiscoveryPoint> self(this);
  engine::CancelAction cancel = PoolManager::SpawnAsync(key, &Owner(), [self](engine::GameObject* model) {
    DiscoveryPoint* point = self.Get();
    if (!point) return;
    point->asyncSpawn_.Reset();
    if (!model) return;
    point->foreshadow_ = model->GetHandle();
    if (UnitModel* look = model->GetComponent<UnitModel>()) look->ForeShadow();
    engine::Transform& t = model->GetTransform();
    t.SetLocalScale(glm::vec3(0.65f));
    t.SetLocalEulerAngles({0.0f, -150.0f, 0.0f});
  });
  if (cancel) asyncSpawn_ = std::move(cancel);
}

void DiscoveryPoint::UnforeshadowModel() {
  // The action is moved out and the member cleared before the call, so no pending load is recorded
  // while it runs.
  engine::CancelAction cancel = std::move(asyncSpawn_);
  asyncSpawn_.Reset();
  cancel();
  if (engine::GameObject* model = foreshadow_.Get()) {
    if (UnitModel* look = model->GetComponent<UnitModel>()) look->UnForeShadow();
    // Look and scale are restored before the model returns to its pool, or its next user would get
    // it at 0.65.
    model->GetTransform().SetLocalScale(glm::vec3(1.0f));
    PoolManager::Despawn(foreshadowKey_, *model);
  }
  foreshadow_.Reset();
}

void DiscoveryPoint::Discover() {
  World* world = World::THIS;
  if (!unitData_ || !world) return;
  // OnDespawn clears unitData_, so a local share keeps the record alive to the end.
  std::shared_ptr<UnitData> data = unitData_;
  data->Discover();
  if (Unit* unit = world->SpawnUnit(data)) {
    unit->OnGrow(0.2f, 1.0f).SetUnscaled();
    if (unit->IsVisibleByCullSystem()) AudioManagerExtensions::PlayOneShot(SFX::ResourceDiscovered);
  }
  AudioManagerExtensions::PlayOneShot(SFX::DiscoverDing);
  world->RemoveDiscoveryPoint(*this);
  OnDespawn();
  world->ForeshadowNextResource();
}

void DiscoveryPoint::OnDespawn() {
  UnforeshadowModel();
  unitData_.reset();
  PoolManager::Despawn(Pool::DiscoveryPoint, Owner());
}

void DiscoveryPoint::OnTriggerEnter(engine::GameObject& other) {
  (void)other;
  // The record is empty once the point has despawned, so further touches do nothing.
  if (unitData_) Discover();
}

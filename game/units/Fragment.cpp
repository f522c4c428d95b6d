#include "game/units/Fragment.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerBase.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/meta/MetaGlobalPlayerData.h"
#include "game/ui/ResourceFlights.h"
#include "game/units/FragmentExtension.h"
#include "game/world/IResourceFlights.h"
#include "game/world/Unit.h"

namespace {
// Meta fragments stay up longer, so the gem is seen before it flies to the bag.
constexpr float kMetaCollectDelay = 1.0f;
constexpr float kCollectDelayMin = 0.6f;
constexpr float kCollectDelayMax = 0.85f;
constexpr float kShrinkScale = 0.1f;
constexpr float kShrinkDuration = 0.15f;

Pool ModelPool(FragmentType type) { return PoolFromName(EnumName(type)).value_or(Pool::Image); }

ResourceFlights* Flights() { return dynamic_cast<ResourceFlights*>(IResourceFlights::THIS); }

}  // namespace

void Fragment::OnEnable() {
  // Taken each time the pool hands the clone out: a handle from an earlier use reads as empty.
  const engine::Handle<Fragment> self(this);
  // Saving writes what the receivers hold: value still in the air is handed over first.
  beforeSave_ = SaveManagerBase::BeforeSave.Connect([self] {
    if (Fragment* fragment = self.Get()) fragment->Settle();
  });
}

void Fragment::Throw(FragmentType fragmentType, Unit* target, int layer, const glm::vec3& position,
                     const glm::vec3& velocity, const glm::vec3& angularVelocity) {
  CancelAsyncSpawn();
  collectTimer_.Kill();
  shrinkTween_.Kill();
  fragmentType_ = fragmentType;
  target_ = target ? engine::Handle<Unit>(*target) : engine::Handle<Unit>();
  targetSerial_ = target ? target->BindingSerial() : 0;
  layer_ = layer;
  angularVelocity_ = angularVelocity;
  inFlight_ = false;  // an earlier entry of this clone leaves the list below
  std::erase_if(inAir_, [](const engine::Handle<Fragment>& f) {
    const Fragment* fragment = f.Get();
    return !fragment || !fragment->inFlight_;
  });
  inAir_.push_back(engine::Handle<Fragment>(this));
  inFlight_ = true;

  engine::Transform& t = GetTransform();
  t.SetPosition(position);
  t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(glm::vec3(1.0f));
  if (engine::GameObject* shadow = blob.Get()) shadow->SetActive(layer == kLayer);
  FollowGround(position, engine::PhysicsWorld::Of(GetScene()).GroundHeight(position.x, position.z));
  // Spun on the model only, so the body (and the shadow under it) never turns.
  if (engine::BallisticBody* b = body.Get()) b->Throw(velocity, glm::vec3(0.0f));

  const engine::Handle<Fragment> self(this);
  engine::CancelAction cancel = PoolManager::SpawnAsync(ModelPool(fragmentType), &Owner(), [self](engine::GameObject* clone) {
    Fragment* fragment = self.Get();
    if (!fragment || !clone) return;
    fragment->onCancelAsyncSpawn_.Reset();
    fragment->model = clone->GetHandle();
    fragment->SetLayer(fragment->layer_);
  });
  if (cancel) onCancelAsyncSpawn_ = std::move(cancel);

  engine::Random& random = GetScene().CosmeticRandom();
  const float delay = fragmentType == FragmentType::FragmentMeta ? kMetaCollectDelay
                                                                 : random.Range(kCollectDelayMin, kCollectDelayMax);
  collectTimer_ = GetScene().Tweens().DelayedCall(delay, [self] {
    if (Fragment* fragment = self.Get()) fragment->Collect();
  });
}

Unit* Fragment::Target() const {
  Unit* unit = target_.Get();
  return unit && unit->InPlay() && unit->BindingSerial() == targetSerial_ ? unit : nullptr;
}

void Fragment::Collect() {
  if (!inFlight_) return;
  collectTimer_.Kill();
  shrinkTween_.Kill();
  const engine::Handle<Fragment> self(this);
  shrinkTween_ = GetScene()
                     .Tweens()
                     .Scale(GetTransform(), kShrinkScale, kShrinkDuration)
                     .SetEase(engine::Ease::InBack)
                     .OnComplete([self] {
                       Fragment* fragment = self.Get();
                       if (!fragment) return;
                       fragment->HandOver();
                       fragment->OnDespawn();
                     });
}

void Fragment::Settle() {
  if (!inFlight_) return;
  HandOver();
  IResourceFlights::Settle();
  OnDespawn();
}

void Fragment::CreditMetaNow(int value) {
  SaveManagerCore* saves = SaveManagerCore::THIS;
  if (value > 0 && saves && saves->SaveData && saves->SaveData->globalPlayerData)
    saves->SaveData->globalPlayerData->AddMetaCoin(value, true);
}

void Fragment::SettleAll() {
  const std::vector<engine::Handle<Fragment>> fragments = std::move(inAir_);
  inAir_.clear();
  for (const engine::Handle<Fragment>& handle : fragments)
    if (Fragment* fragment = handle.Get()) fragment->Settle();
}

void Fragment::HandOver() {
  if (!inFlight_) return;
  inFlight_ = false;
  collectTimer_.Kill();
  shrinkTween_.Kill();
  const int value = Value;
  Value = 0;
  if (value <= 0) return;
  const glm::vec3 from = GetTransform().Position();
  if (fragmentType_ == FragmentType::FragmentMeta) {
    if (ResourceFlights* flights = Flights())
      flights->CollectMeta(from, 1, value, ResourceFlights::Cam::Game, flights->fragmentMotionData, true, nullptr);
    else
      CreditMetaNow(value);
    return;
  }
  Unit* target = Target();
  target_.Reset();
  if (!target) return;  // the receiver left the world or stands for another record now
  FragmentExtension::FlyValueTo(from, *target, value, 1, false);
}

void Fragment::SetLayer(int layer) {
  engine::GameObject* object = model.Get();
  if (!object) return;
  object->SetLayer(layer);
  const auto& children = object->GetTransform().Children();
  if (!children.empty()) children.front()->Owner().SetLayer(layer);
}

void Fragment::CancelAsyncSpawn() {
  engine::CancelAction cancel = std::move(onCancelAsyncSpawn_);
  onCancelAsyncSpawn_.Reset();
  cancel();
}

void Fragment::OnDespawn() {
  inFlight_ = false;
  Value = 0;
  target_.Reset();
  collectTimer_.Kill();
  shrinkTween_.Kill();
  CancelAsyncSpawn();
  if (engine::GameObject* object = model.Get()) {
    SetLayer(kLayer);
    model.Reset();
    PoolManager::Despawn(ModelPool(fragmentType_), *object);
  }
  model.Reset();
  if (engine::BallisticBody* b = body.Get()) b->isKinematic = true;
  PoolManager::Despawn(Pool::Fragment, Owner());
}

void Fragment::FixedUpdate() {
  // The body carries the throw; a resting fragment (and its shadow) stays where it lies until
  // it is collected.
  engine::BallisticBody* b = body.Get();
  if (!inFlight_ || !b || b->IsResting()) return;
  const glm::vec3 p = GetTransform().Position();
  if (engine::GameObject* object = model.Get()) {
    engine::Transform& m = object->GetTransform();
    const glm::vec3 spin = angularVelocity_ * GetTime().FixedDeltaTime();  // radians this step
    m.SetLocalRotation(glm::normalize(glm::quat(spin) * m.LocalRotation()));
  }
  FollowGround(p, engine::PhysicsWorld::Of(GetScene()).GroundHeight(p.x, p.z));
}

void Fragment::FollowGround(const glm::vec3& position, float ground) {
  engine::GameObject* shadow = blob.Get();
  if (!shadow || !shadow->ActiveSelf()) return;
  // Straight below the fragment, just above the ground; the fragment itself is never turned.
  const float scale = GetTransform().LocalScale().y;
  const float drop = ground + 0.01f - position.y;
  shadow->GetTransform().SetLocalPosition({0.0f, scale > 1e-4f ? drop / scale : 0.0f, 0.0f});
}

void Fragment::OnApplicationPause(bool paused) {
  // The game may be closed while paused: nothing may stay in the air.
  if (paused) Settle();
}

void Fragment::OnDisable() {
  SaveManagerBase::BeforeSave.Disconnect(beforeSave_);
  beforeSave_ = {};
  // Taken away with its parent or its pool: the value is handed over, never dropped.
  if (!inFlight_) return;
  HandOver();
  IResourceFlights::Settle();
}

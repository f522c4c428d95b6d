/*
 * Binds a pooled world unit to its saved record, loads and returns its model, and forwards visual
 * effects to that model. SetData sets the position and the first visibility, OnSpawnModel requests
 * the model, and OnDespawn gives back the model and then the unit. Model loads may finish later,
 * so the binding serial and the stored cancel action keep a late model from reaching a unit that
 * has moved on. Effects look the model up at each call and do nothing while there is none.
 */
#include "game/world/Unit.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/CullManager.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/PoolManager.h"
#include "game/world/IOnboardingFocus.h"
#include "game/world/World.h"

void Unit::OnVisibilityChanged(bool value) {
  // The flag changes before the hook runs, so a model spawn started from the hook tests the new
  // visibility.
  isVisibleByCullSystem_ = value;
  if (value)
    OnUnitDeculled();
  else
    OnUnitCulled();
}

glm::vec3 Unit::GetPosition() const { return GetTransform().Position(); }

void Unit::OnboardToThis(Onboarding step, std::function<void()> onCameraPanComplete) {
  // Asking again for the current step does nothing at all: onCameraPanComplete is not called
  // either, so a caller must not rely on it to continue.
  if (OnboardingExtensions::Current() == step) return;
  IOnboardingFocus* focus = IOnboardingFocus::THIS;
  // A step that is not a waypoint step passes null, which replaces the target an earlier step may
  // have left.
  if (focus) focus->PointHeroWaypoint(focus->IsWaypointStep(step) ? this : nullptr);
  OnboardingExtensions::SetCurrent(step);
  const float up = GameDataExtensions::Rules(GetUnitType()).onboardUp;
  const engine::Handle<Unit> self(this);
  Follower* follower = CameraManager::THIS ? CameraManager::THIS->camFollower.Get() : nullptr;
  if (follower) {
    follower->Pan2Target(
        GetTransform(),
        [self, up, step] {
          // The pan takes time, so both the unit and the focus service are looked up again when it
          // arrives.
          if (Unit* unit = self.Get(); unit && IOnboardingFocus::THIS)
            IOnboardingFocus::THIS->ShowWaypointLabel(*unit, up, step);
        },
        0.4f, 0.0f, nullptr, std::move(onCameraPanComplete));
  } else {
    // No camera to pan (headless): the guidance shows and the pan counts as done at once.
    if (focus) focus->ShowWaypointLabel(*this, up, step);
    if (onCameraPanComplete) onCameraPanComplete();
  }
  AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::Waypoint);
}

// Moves the camera without touching the onboarding step; without a follower nothing happens.
void Unit::PanToThis(float delay, float waitDuration) {
  Follower* follower = CameraManager::THIS ? CameraManager::THIS->camFollower.Get() : nullptr;
  if (follower) follower->Pan2Target(GetTransform(), nullptr, waitDuration, delay, nullptr, nullptr);
}

void Unit::OnSpawnModel(bool naturalSpawn) {
  // The old model must go back before lastPoolKey changes, because OnDespawnModel returns it under
  // that key. This also cancels a load still pending, and it happens even when the unit is culled
  // and gets no new model.
  OnDespawnModel();
  lastPoolKey = GetSpawnKey();
  if (!IsVisibleByCullSystem() || ShouldSkipSpawn()) return;
  const engine::Handle<Unit> self(this);
  // SetData raises the serial, so a load asked for under serial 4 that arrives when the unit is at
  // 5 goes straight back to the pool instead of showing on the new binding.
  const std::uint64_t serial = bindingSerial_;
  engine::CancelAction cancel =
      PoolManager::SpawnAsync(lastPoolKey, &Owner(), [self, serial, naturalSpawn](engine::GameObject* model) {
        Unit* unit = self.Get();
        if (!unit) {
          return;  // the unit itself went away: the pool has already taken the clone's parent
        }
        unit->onCancelAsyncSpawn.Reset();
        if (!model) return;  // the load failed (logged by the pools): the unit stays without a model
        if (unit->bindingSerial_ != serial) {
          PoolManager::Despawn(unit->lastPoolKey, *model);
          return;
        }
        // Set before the hook, so that OnSpawnModelFinished can already reach the model through
        // Model().
        unit->UnitModelObject = model->GetHandle();
        unit->OnSpawnModelFinished(naturalSpawn);
      });
  // A model served at once has already arrived; only a pending one leaves a cancel action.
  if (cancel) onCancelAsyncSpawn = std::move(cancel);
}

void Unit::OnDespawnModel() {
  // Cancelling comes first, so a unit whose model is still loading is covered too; it then leaves
  // by the early return, without calling OnDespawnModelFinished.
  CancelAsyncSpawn();
  engine::GameObject* model = UnitModelObject.Get();
  if (!model) {
    UnitModelObject.Reset();
    return;
  }
  // The model's parts get to clean up while the unit still holds it; the handle is then emptied
  // before the pool takes the model, so the unit cannot reach a model that may serve another.
  if (UnitModel* parts = model->GetComponent<UnitModel>()) parts->OnModelDespawn();
  UnitModelObject.Reset();
  PoolManager::Despawn(lastPoolKey, *model);
  OnDespawnModelFinished();
}

void Unit::SetData(std::shared_ptr<UnitData> data) {
  savedData = std::move(data);
  // Raised even for a null record, so unbinding also voids the loads in flight.
  ++bindingSerial_;
  inPlay_ = true;
  if (!savedData) return;
  GetTransform().SetPosition(savedData->position);
  // Visibility is written directly here, without OnUnitCulled or OnUnitDeculled; a later
  // OnVisibilityChanged is what calls those hooks.
  if (SkipCulling())
    isVisibleByCullSystem_ = true;
  else if (CullManager* cull = CullManager::THIS)
    isVisibleByCullSystem_ = cull->IsVisibleByScreen(savedData->position, CullOffset());
  else
    isVisibleByCullSystem_ = true;  // nothing culls without a cull manager (headless tools)
}

void Unit::OnDespawn() {
  // A despawned sender sends nothing more; loops sending to this unit see it out of play.
  World::StopTransaction(*this);
  inPlay_ = false;
  FlyingValue = 0;
  Dispatched.DisconnectAll();
  // The model leaves before the unit itself, since the last step hands the unit to its pool. That
  // step needs the record for the pool key, so an unbound unit is not handed back.
  OnDespawnModel();
  if (savedData) PoolManager::Despawn(savedData->TypePoolKey(), Owner());
}

bool Unit::OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) {
  (void)hitBy, (void)damage, (void)displayDamage, (void)getHitPosition;
  return false;
}

bool Unit::CullPositiveTransition(bool animate, Unit* unit) {
  (void)animate, (void)unit;
  return false;
}

// The world drops the unit before OnDespawn hands it to the pool, so it is not still listed when
// the pool gives it out again. OnRemoveFromUnits keeps the same order.
void Unit::OnRemoveFromWorld() {
  World::StopTransaction(*this);
  if (World::THIS) World::THIS->RemoveFromWorld(*this);
  OnDespawn();
}

void Unit::OnRemoveFromUnits() {
  World::StopTransaction(*this);
  if (World::THIS) World::THIS->RemoveFromUnits(*this);
  OnDespawn();
}

engine::TweenHandle Unit::OnGrow(float duration, float end) {
  engine::Transform& t = GetTransform();
  // Scaled to zero now, not at the tween's first update, so the unit does not show at full size
  // before it grows. OutBack carries it a little past `end` before it settles.
  t.SetLocalScale(glm::vec3(0.0f));
  engine::TweenHandle tween = GetScene().Tweens().Scale(t, end, duration);
  tween.SetEase(engine::Ease::OutBack);
  return tween;
}

engine::TweenHandle Unit::Shrink(float duration) {
  engine::Transform& t = GetTransform();
  // Starts from full size whatever the scale was, and does not despawn the unit; a caller that
  // wants that has to wait on the returned tween.
  t.SetLocalScale(glm::vec3(1.0f));
  engine::TweenHandle tween = GetScene().Tweens().Scale(t, 0.0f, duration);
  tween.SetEase(engine::Ease::OutBack);
  return tween;
}

bool Unit::CanDominate(const Unit& unit) const {
  const int a = GetDominationLevel();
  const int b = unit.GetDominationLevel();
  // The rule is read from the other unit's type, not from this one's. Level 3 against level 2
  // passes the usual test, but fails when that type asks for equal levels.
  if (GameDataExtensions::Rules(unit.GetUnitType()).equalDomination) return a == b;
  return a >= b;
}

bool Unit::CanDoTransaction(const Unit& receiver) const {
  // The list belongs to the sender's type, so the answer is one-way: being allowed to give to a
  // receiver says nothing about the way back. An empty list refuses everyone.
  const auto& with = GameDataExtensions::Rules(GetUnitType()).canDoTransactionWith;
  const UnitType type = receiver.GetUnitType();
  for (UnitType t : with)
    if (t == type) return true;
  return false;
}

void Unit::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  (void)otherTransactor, (void)amount, (void)transactional, (void)rv;
}

int Unit::GetGroupIndex() const { return GameDataExtensions::Rules(GetUnitType()).groupIndex; }

glm::vec3 Unit::Position() const { return GetTransform().Position(); }

void Unit::SetPosition(const glm::vec3& position) {
  GetTransform().SetPosition(position);
  // The record follows the transform, so a rebind or a save finds the unit where it stands; the
  // hook comes last and sees both updated.
  if (savedData) savedData->position = position;
  OnPositionChanged();
}

glm::vec2 Unit::PositionXZ() const {
  const glm::vec3 p = Position();
  return {p.x, p.z};
}

glm::vec3 Unit::FlatPosition() const {
  glm::vec3 p = Position();
  p.y = 0.0f;
  return p;
}

void Unit::SetFlatPosition(const glm::vec3& position) {
  // Keeps the unit's height and ignores the given y: a unit at (1, 2, 3) sent to (5, 9, 7) lands
  // at (5, 2, 7).
  const glm::vec3 moved(position.x, Position().y, position.z);
  GetTransform().SetPosition(moved);
  if (savedData) savedData->position = moved;
  OnPositionChanged();
}

void Unit::OnDispatchInvoke() {
  const engine::Handle<Unit> self(this);
  if (DispatchEvent) {
    // The action runs once. It is moved out and the field cleared before the call, so the action
    // can set a new DispatchEvent for the next dispatch without losing it.
    std::function<void()> action = std::move(DispatchEvent);
    DispatchEvent = nullptr;
    action();
  }
  // The action may have destroyed this unit, so its signal is reached through the handle and not
  // through `this`.
  if (Unit* unit = self.Get()) unit->Dispatched.Emit();
}

void Unit::CancelAsyncSpawn() {
  // The field is emptied before the call, so code run by the cancel finds nothing left to cancel.
  // The call is made even when no load is pending, so an empty action has to be callable.
  engine::CancelAction cancel = std::move(onCancelAsyncSpawn);
  onCancelAsyncSpawn.Reset();
  cancel();
}

// Null while the unit is culled or its model is loading, and also for a model without a UnitModel
// component. The forwarders below do not queue their calls, so an effect asked for in that time is
// lost.
UnitModel* Unit::Model() const {
  engine::GameObject* model = UnitModelObject.Get();
  return model ? model->GetComponent<UnitModel>() : nullptr;
}

// ---- model forwarding ----

void Unit::PlayParticleSystem() {
  if (UnitModel* m = Model(); m && m->particleSystem) m->particleSystem->Play();
}
void Unit::StopParticleSystem() {
  if (UnitModel* m = Model(); m && m->particleSystem) m->particleSystem->Stop();
}
void Unit::EmitParticleSystem(int count) {
  if (UnitModel* m = Model(); m && m->particleSystem) m->particleSystem->Emit(count);
}
void Unit::AnimateUnitModelEmission(const engine::ParticleGradient& gradient, float duration) {
  if (UnitModel* m = Model(); m && m->emissionAnimator) m->emissionAnimator->Animate(gradient, duration);
}
void Unit::KillEmission() {
  if (UnitModel* m = Model(); m && m->emissionAnimator) m->emissionAnimator->Kill();
}
void Unit::LoopUnitModelEmission(const glm::vec4& color) {
  if (UnitModel* m = Model(); m && m->emissionAnimator) m->emissionAnimator->Loop(color);
}
void Unit::ShakeUnitModel(const glm::vec3& hitPoint, float magnitude) {
  // Maps the magnitude to degrees with a floor: 0 still tilts by 1.25 and 4 tilts by 2.25, so a
  // weak hit stays visible.
  if (UnitModel* m = Model(); m && m->shakeAnimator) m->shakeAnimator->Shake(hitPoint, magnitude * 0.25f + 1.25f);
}
void Unit::RejectShakeUnitModel() {
  if (UnitModel* m = Model(); m && m->shakeAnimator) m->shakeAnimator->RejectShake();
}
void Unit::RepellShakeUnitModel(const glm::vec3& position) {
  if (UnitModel* m = Model(); m && m->shakeAnimator) m->shakeAnimator->RepellShake(position);
}
void Unit::LiftUpUnitModel(float amount, float duration) {
  if (UnitModel* m = Model(); m && m->shakeAnimator) m->shakeAnimator->LiftUp(amount, duration);
}
engine::TweenHandle Unit::PunchUpUnitModel(float amount, float duration) {
  if (UnitModel* m = Model(); m && m->scaleAnimator) return m->scaleAnimator->PunchUp(amount, duration);
  // Without a model or scale animator the handle is empty, so a caller waiting for the punch has
  // to allow for no tween.
  return {};
}
void Unit::PunchModel(float amount, float duration) {
  if (UnitModel* m = Model(); m && m->scaleAnimator) m->scaleAnimator->Punch(amount, duration);
}
void Unit::AnimateUnitModelScale(float value) {
  if (UnitModel* m = Model(); m && m->scaleAnimator) m->scaleAnimator->AnimateScale(value);
}
void Unit::ScaleUnitModelImmediate(float value) {
  if (UnitModel* m = Model(); m && m->scaleAnimator) m->scaleAnimator->ScaleImmediate(value);
}
void Unit::GrowUnitModel(float start, float end, float duration, engine::Ease ease, float delay) {
  if (UnitModel* m = Model(); m && m->scaleAnimator) m->scaleAnimator->Grow(start, end, duration, ease, delay);
}
void Unit::SetUnitModelRotationY(float y) {
  // The angle is in degrees and replaces the whole rotation, so any lean about x or z is dropped.
  SetUnitModelRotation(engine::Transform::EulerToQuat({0.0f, y, 0.0f}));
}
void Unit::SetUnitModelRotation(const glm::quat& rotation) {
  engine::GameObject* model = UnitModelObject.Get();
  if (!model) return;
  // Through the shake, which would otherwise settle on the heading it had when the hit came.
  if (UnitModel* m = Model(); m && m->shakeAnimator)
    m->shakeAnimator->SetRestRotation(rotation);
  else
    model->GetTransform().SetLocalRotation(rotation);
}
void Unit::SetUnitModelScale(float s) {
  // Writes the transform past the scale animator, so a scale animation already running is not
  // stopped and can overwrite this value.
  if (engine::GameObject* model = UnitModelObject.Get()) model->GetTransform().SetLocalScale(glm::vec3(s));
}
void Unit::SetUnitModelActiveState(bool state) {
  if (engine::GameObject* model = UnitModelObject.Get()) model->SetActive(state);
}
void Unit::SetSecondaryVisualVisible(bool visible) {
  if (UnitModel* m = Model(); m && m->secondaryVisual) m->secondaryVisual->SetActive(visible);
}
void Unit::RegisterUnitModelAnimation(std::function<void()> action) {
  // The callback lives on the model, not on the unit: it replaces the one registered before, and
  // it must be registered again after a new model arrives.
  if (UnitModel* m = Model()) m->OnAnimationFunction = std::move(action);
}
glm::vec2 Unit::GetUnitModelForward() {
  if (engine::GameObject* model = UnitModelObject.Get()) {
    // Flattened but not normalised again, so a pitched model gives a vector shorter than 1.
    const glm::vec3 f = model->GetTransform().Forward();
    return {f.x, f.z};
  }
  // A random point inside the unit circle, from the cosmetic stream.
  engine::Random& random = GetScene().CosmeticRandom();
  // Draws from the square until a point falls inside the circle, which keeps the spread even:
  // (0.9, 0.9) gives 1.62 and is drawn again, (0.6, 0.6) gives 0.72 and is kept. About 79% of
  // draws pass. The length varies, so this is not a unit vector.
  for (;;) {
    const glm::vec2 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}
void Unit::SetBuilderRad(float rad, const glm::vec4& color) {
  if (UnitModel* m = Model(); m && m->builder) m->builder->SetRad(rad, color);
}
void Unit::ExpandBuilderZone(float scale, float delay) {
  if (UnitModel* m = Model(); m && m->builder) m->builder->ExpandZone(scale, delay);
}
void Unit::SetZoneState(bool state) {
  if (UnitModel* m = Model(); m && m->builder) m->builder->SetZoneState(state);
}
void Unit::SetPercentBuilder(float value) {
  if (UnitModel* m = Model(); m && m->builder) m->builder->SetPercent(value);
}
void Unit::SetPercentBuilderImmediate(float value) {
  if (UnitModel* m = Model(); m && m->builder) m->builder->SetPercentImmediate(value);
}
void Unit::SetPercentBuilderActive(bool state) {
  if (UnitModel* m = Model(); m && m->builder) m->builder->SetActive(state);
}
void Unit::SetAnimatorSpeed(float speed) {
  if (UnitModel* m = Model(); m && m->animator) m->animator->SetSpeed(speed);
}
void Unit::CrossFadeAnimation(const std::string& key) {
  if (UnitModel* m = Model(); m && m->animator) m->animator->CrossFade(key);
}
void Unit::SetAnimationFloat(const std::string& key, float value) {
  if (UnitModel* m = Model(); m && m->animator) m->animator->SetFloat(key, value);
}
void Unit::SetFill(float amount) {
  if (UnitModel* m = Model(); m && m->fillImage) m->fillImage->SetFillAmount(amount);
}
void Unit::SetText(const std::string& text) {
  if (UnitModel* m = Model(); m && m->label) m->label->SetText(text);
}
void Unit::SetFillSize(float amount) {
  // Stretches along x alone, so 0.5 gives a bar of half width and full height; unlike SetFill,
  // this scales the parent object and leaves the image's fill amount as it is.
  if (UnitModel* m = Model(); m && m->fillParent) m->fillParent->GetTransform().SetLocalScale(glm::vec3(amount, 1.0f, 1.0f));
}

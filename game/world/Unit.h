#pragma once
// The base of everything that exists in a world. A unit is a pooled scene component bound to its
// saved record (mutated in place; the same object sits in the world record's unit list); its look
// is a separate model spawned from a pool while the unit is on screen and returned when it leaves.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/pool/CancelAction.h"
#include "engine/tween/Tween.h"
#include "game/foundation/ICullable.h"
#include "game/foundation/Pool.h"
#include "game/guidance/Onboarding.h"
#include "game/world/UnitData.h"
#include "game/world/UnitModel.h"

namespace engine {
class Collider;
}

class Unit : public engine::Component, public ICullable {
 public:
  using Data = UnitData;
  using Type = UnitType;

  engine::PartHandle<engine::Collider> unitCollider;
  /// The spawned model; none while culled, while loading or for units without a model.
  engine::Handle<engine::GameObject> UnitModelObject;
  /// The transaction this unit sends (owned by the game manager's routines), or none.
  engine::RoutineId TransactionRoutine;
  /// Amount already sent toward this unit and still in flight; never negative.
  int FlyingValue = 0;
  /// A one-shot action run by OnDispatchInvoke.
  std::function<void()> DispatchEvent;
  /// Raised by OnDispatchInvoke (a node used up, a building completed) for every unit following
  /// this one (workers heading for it). Emptied when the unit despawns, so a unit handed out again
  /// never calls a follower of its previous life.
  engine::Signal<> Dispatched;

  // ICullable
  /// Sets the culling state; true spawns the model again (OnUnitDeculled), false returns it.
  void OnVisibilityChanged(bool value) override;
  glm::vec3 GetPosition() const override;
  bool IsVisibleByCullSystem() const override { return isVisibleByCullSystem_; }
  bool SkipCulling() const override { return false; }
  /// Viewport fraction added to the culling margins.
  float CullOffset() const override { return 0.0f; }

  virtual bool IsVisible() const { return isVisibleByCullSystem_; }
  virtual std::string DisplayName() const { return "-"; }
  virtual bool AttractGlobalGauge() const { return false; }
  virtual bool InSpecialForm() const { return false; }
  virtual bool AlwaysPickable() const { return false; }
  /// Onboarding focus: makes `step` the current step, points the guidance at this unit and pans
  /// the camera here; `onCameraPanComplete` runs when the pan ends. Nothing when `step` is current.
  virtual void OnboardToThis(Onboarding step, std::function<void()> onCameraPanComplete);
  /// Pans the camera to this unit after `delay` s and holds it `waitDuration` s.
  virtual void PanToThis(float delay, float waitDuration);
  virtual bool ShouldSkipSpawn() const { return false; }
  /// The model pool; `Image` (0) for units that show no model.
  virtual Pool GetSpawnKey() const { return Pool::Image; }
  /// Returns any model, then asks the pool for a new one unless culled or skipped.
  virtual void OnSpawnModel(bool naturalSpawn);
  virtual void OnSpawnModelFinished(bool naturalSpawn) { (void)naturalSpawn; }
  /// Cancels a pending model and returns the current one to its pool.
  virtual void OnDespawnModel();
  virtual void OnDespawnModelFinished() {}
  /// Binds the record: the unit mutates it in place from now on. Places the unit at the record's
  /// position and takes the culling state; the model is left to the subclasses.
  virtual void SetData(std::shared_ptr<UnitData> data);
  /// Forgets amounts in flight, returns the model and returns this unit to its type's pool. The
  /// transaction it sends stops, and loops sending to it stop at their next step.
  virtual void OnDespawn();
  virtual void OnInteractionBeginByOtherUnit(Unit& unit) { (void)unit; }
  virtual void OnInteractionEndByOtherUnit(Unit& unit) { (void)unit; }
  /// Returns true when the hit landed.
  virtual bool OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition);
  virtual bool CullPositiveTransition(bool animate, Unit* unit);
  virtual void ExternalProxyWarn(Unit& proxyBy) { (void)proxyBy; }
  virtual void OnProxyBegin(Unit& proxying) { (void)proxying; }
  virtual void OnProxyEnd(Unit& proxying) { (void)proxying; }
  virtual bool IsInteracting(const Unit& unit) const { (void)unit; return false; }
  virtual void OnSkillUpdate() {}
  /// Destroyed for good: stops its transaction, leaves the world with its record, despawns.
  virtual void OnRemoveFromWorld();
  /// Taken out of play: stops its transaction, leaves the live list (the record stays), despawns.
  virtual void OnRemoveFromUnits();
  virtual void OnPositionChanged() {}
  /// Once per second while in the world's live list.
  virtual void OnTick() {}
  /// Once, one frame after the world's units were spawned.
  virtual void OnPostSpawnEndFrame() {}
  /// Scales the unit from 0 to `end` over `duration` s (out-back).
  virtual engine::TweenHandle OnGrow(float duration, float end);
  /// Scales the unit from 1 to 0 over `duration` s (out-back).
  virtual engine::TweenHandle Shrink(float duration);
  virtual int GetDominationLevel() const { return 0; }
  /// Own level against `unit`'s: equal when the other type's rule asks for equality, else at least.
  virtual bool CanDominate(const Unit& unit) const;
  virtual void OnUnitCulled() { OnDespawnModel(); }
  virtual void OnUnitDeculled() { OnSpawnModel(false); }
  /// The receiver's type is one this unit's rule may send to.
  virtual bool CanDoTransaction(const Unit& receiver) const;
  virtual bool CanSend() const { return true; }
  virtual bool CanReceive() const { return true; }
  virtual int LoadedCapacity() const { return 0; }
  virtual int MaxCapacity() const { return 0; }
  virtual int EmptyCapacity() const { return 0; }
  /// `amount` is negative when it leaves this unit; `other` is none outside a transaction.
  virtual void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv);
  void OnTransactionUI(int amount) { OnTransaction(nullptr, amount, false, false); }
  void OnTransactionRV(int amount) { OnTransaction(nullptr, amount, false, true); }

  UnitType GetUnitType() const { return savedData ? savedData->type : UnitType::Player; }
  bool IsDiscovered() const { return savedData && savedData->discovered; }
  const std::shared_ptr<UnitData>& SavedData() const { return savedData; }
  const std::shared_ptr<UnitData>& GetData() const { return savedData; }
  /// The record as its concrete class, or none when it is another kind (or there is none).
  template <class T>
  T* DataAs() const { return dynamic_cast<T*>(savedData.get()); }
  int GetGroupIndex() const;

  glm::vec3 Position() const;
  /// Moves the unit, writes the position into the record, then OnPositionChanged.
  void SetPosition(const glm::vec3& position);
  glm::vec2 PositionXZ() const;
  glm::vec3 FlatPosition() const;
  /// Moves to x, z keeping the current height (in the transform and the record alike).
  void SetFlatPosition(const glm::vec3& position);

  void OnDispatchInvoke();
  void CancelAsyncSpawn();
  /// True while a model spawn is pending.
  bool IsModelLoading() const { return static_cast<bool>(onCancelAsyncSpawn); }
  /// The model component of the spawned model, or none.
  UnitModel* Model() const;
  Pool LastPoolKey() const { return lastPoolKey; }

  /// Grows by one each time the unit is bound to a record; arrivals and transactions compare it
  /// to tell the record they were meant for from a later one.
  std::uint64_t BindingSerial() const { return bindingSerial_; }
  /// True from SetData until OnDespawn.
  bool InPlay() const { return inPlay_; }

  // Model forwarding: each does nothing without a model or without the part it names.
  void PlayParticleSystem();
  void StopParticleSystem();
  void EmitParticleSystem(int count);
  void AnimateUnitModelEmission(const engine::ParticleGradient& gradient, float duration);
  void KillEmission();
  void LoopUnitModelEmission(const glm::vec4& color);
  void ShakeUnitModel(const glm::vec3& hitPoint, float magnitude);
  void RejectShakeUnitModel();
  void RepellShakeUnitModel(const glm::vec3& position);
  void LiftUpUnitModel(float amount, float duration);
  engine::TweenHandle PunchUpUnitModel(float amount, float duration);
  void PunchModel(float amount, float duration);
  void AnimateUnitModelScale(float value);
  void ScaleUnitModelImmediate(float value);
  void GrowUnitModel(float start, float end, float duration, engine::Ease ease, float delay);
  void SetUnitModelRotationY(float y);
  void SetUnitModelRotation(const glm::quat& rotation);
  void SetUnitModelScale(float s);
  void SetUnitModelActiveState(bool state);
  void SetSecondaryVisualVisible(bool visible);
  void RegisterUnitModelAnimation(std::function<void()> action);
  /// The model's forward on the ground plane, or a random point inside the unit circle (cosmetic
  /// stream) when there is no model.
  glm::vec2 GetUnitModelForward();
  void SetBuilderRad(float rad, const glm::vec4& color);
  void ExpandBuilderZone(float scale, float delay);
  void SetZoneState(bool state);
  void SetPercentBuilder(float value);
  void SetPercentBuilderImmediate(float value);
  void SetPercentBuilderActive(bool state);
  void SetAnimatorSpeed(float speed);
  void CrossFadeAnimation(const std::string& key);
  void SetAnimationFloat(const std::string& key, float value);
  void SetFill(float amount);
  void SetText(const std::string& text);
  void SetFillSize(float amount);

 protected:
  std::shared_ptr<UnitData> savedData;
  Pool lastPoolKey = Pool::Image;
  engine::CancelAction onCancelAsyncSpawn;
  bool isVisibleByCullSystem_ = true;

 private:
  std::uint64_t bindingSerial_ = 0;
  bool inPlay_ = false;
};

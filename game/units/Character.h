#pragma once
// The base of every unit that walks the ground (hero, workers, rival evolvers, animals, the chest
// carrier, the dragon, the gun): hit points with a health bar and slow regeneration, whole-number
// damage with a fractional carry, movement through a physics body with smooth turning, and one
// interaction slot filled by its proximity sensor.
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/tween/Tween.h"
#include "game/foundation/SFX.h"
#include "game/foundation/SFXGROUP.h"
#include "game/units/CharacterData.h"
#include "game/world/Fillable.h"

namespace engine {
class Rigidbody;
}
class IHealthBar;
class UnitSensor;

class Character : public Fillable {
 public:
  using Data = CharacterData;

  /// Where the health bar floats; none means the unit's own transform (authored).
  engine::PartHandle<engine::GameObject> healthBarTarget;
  /// Fraction of damage left over from earlier hits on the current target, in [0, 1).
  float ExcessDamage = 0.0f;
  /// Moved by velocity in the physics step (authored).
  engine::PartHandle<engine::Rigidbody> rb;
  /// The proximity sensor that fills the interaction slot (authored).
  engine::PartHandle<UnitSensor> unitSensor;
  /// The unit being interacted with, and the one before it. Handles: a unit that left the world
  /// reads as none.
  engine::Handle<Unit> CurrentInteractedUnit;
  engine::Handle<Unit> LastInteractedUnit;
  /// False from death until the next birth.
  bool IsAlive = false;
  /// Desired planar velocity (x is world X, y is world Z), scaled by the physics step: the body
  /// moves Velocity × step × time scale units per second.
  glm::vec2 Velocity{0.0f};
  /// Current facing.
  glm::quat Angle{1.0f, 0.0f, 0.0f, 0.0f};

  // ---- health ----
  virtual float CurrentHealth() const;
  virtual float MaxHealth() const { return 10.0f; }
  virtual float HealthFill() const { return CurrentHealth() / MaxHealth(); }
  virtual bool IsFullHealth() const { return CurrentHealth() >= MaxHealth(); }
  virtual bool IsDead() const { return CurrentHealth() <= 0.0f; }
  /// The maximum changed from `previousValue`: a unit that was full stays full, others keep their
  /// points (clamped to the new maximum) and regenerate.
  virtual void OnHealthParametersChanged(float previousValue);
  virtual void ReplenishHealth();
  virtual void OnHitRateParameterChanged() {}
  virtual void OnCapacityParameterChanged() {}

  // ---- capacity and bar ----
  virtual int CurrentAmount() const { return 0; }
  virtual int CumulativeCapacity() const { return ExtraCapacity() + 1; }
  virtual int BaseCapacity() const { return 1; }
  virtual int ExtraCapacity() const { return 0; }
  virtual int FillCurrent() const { return 0; }
  virtual int FillMax() const { return 1; }
  virtual std::string LabelStr() const;
  virtual void UpdateFill();
  virtual void RefreshProgressBar();
  virtual void RefreshProgressBarNow();
  void UpdateLabel();
  void UpdateFillImmediate();
  bool IsCapacityFull() const { return CurrentAmount() >= CumulativeCapacity(); }
  bool IsCapacityEmpty() const { return CurrentAmount() == 0; }
  bool IsCapacityNegative() const { return CurrentAmount() < 0; }

  // ---- facing ----
  virtual void OnRotate(const glm::quat& angle) { (void)angle; }
  virtual glm::quat OnGetDefaultRotation() const { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
  /// False while the target is an upgrader.
  virtual bool CanLookAtTarget() const;

  // ---- interaction ----
  /// The sensor picked (or dropped) a unit. A dead character starts nothing.
  virtual void OnReceiveEvent_UnitSensorRead();
  /// The sensor let go of `unit`; ends the interaction when it is the current one.
  virtual void OnReceiveEvent_UnitSensorDispatch(Unit& unit);
  virtual void OnBeginInteraction(Unit& unit);
  /// `unit` is none when the unit already left the world.
  virtual void OnEndInteraction(Unit* unit);
  virtual bool ShouldSkipInteraction(const Unit* unit) const {
    (void)unit;
    return false;
  }
  /// Ends the current interaction: the unit is told, the transaction stops, the slot empties.
  void DispatchCurrentUnit();

  // ---- pickables ----
  /// A pickable touched this character: a character that refuses it (full) lifts it, otherwise it
  /// is picked with feedback. The dead pick nothing. `pickable` must implement IPickable.
  virtual void OnReceiveEvent_OnPick(Unit& pickable);
  /// The same without the refusal hop and, when `animate` is false, without asking the refusal's
  /// animation; `picked` tells whether it was taken.
  virtual void OnReceiveEvent_OnPick(Unit& pickable, bool animate, bool& picked);

  // ---- combat ----
  /// The hit frame of the tool's or model's motion: hits the current unit, if any.
  void OnReceiveEvent_Hit();
  /// Returns the whole damage dealt to `target`.
  virtual int OnHit(Unit& target);
  /// Adds the carried fraction to `damage`, keeps the new fraction, returns the whole part.
  int FilterDamage(float damage);
  bool OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) override;
  /// Takes `displayDamage` off the hit points; dies when none are left. `damageBy` is none for
  /// damage without an attacker (the darkness outside the zone).
  virtual void OnTakeDamage(Unit* damageBy, float damage, float displayDamage);
  /// The one way to die: runs OnDeath only for a living character, so a second lethal event in
  /// the same frame neither kills nor pays again. Returns whether it died now.
  bool Kill(Unit* killedBy);
  virtual void OnDeath(Unit* killedBy);
  virtual void OnBirth();
  virtual float FinalDamage() const { return BaseDamage(); }
  virtual float BaseDamage() const { return 1.0f; }
  virtual float BaseHealth() const { return 3.0f; }
  virtual float FinalSpeed() const { return BaseSpeed(); }
  virtual float BaseSpeed() const { return 1.0f; }
  virtual float FinalHitRate() const { return BaseHitRate(); }
  virtual float BaseHitRate() const { return 1.0f; }

  // ---- feedback (the hero implements them) ----
  virtual void OnHapticEffects() {}
  virtual void PlaySfx(SFX key, std::optional<float> volume = std::nullopt) { (void)key, (void)volume; }
  virtual void PlaySfxGroup(SFXGROUP group, std::optional<float> volume = std::nullopt) { (void)group, (void)volume; }
  virtual void OnRiseSfx() {}

  // ---- movement ----
  /// Starts or stops the per-step movement; stopping also zeroes the body's velocity and Velocity.
  void StartRigidbody() { moving_ = true; }
  void StopRigidbody();
  bool Moving() const { return moving_; }
  /// Normalised linear blend from `from` toward `to` by `t`, the short way round; never NaN
  /// (a degenerate input keeps the other side).
  static glm::quat FacingBlend(const glm::quat& from, const glm::quat& to, float t);

  // ---- health bar ----
  void SpawnHealthBar();
  void DespawnHealthBar();
  void FadeoutHealthBar(float delay);
  void CancelHeal();
  void ShowHealth(bool immediate);
  void ShowHealthBar();
  void TryToIncreaseHealth();
  std::string HealthStr() const;
  /// "#" (no decimals) or "0.#" (one optional decimal) form of a health value.
  static std::string FormatHealth(float value, bool wholeOnly);
  IHealthBar* HealthBar() const;
  bool HealthBarShown() const { return static_cast<bool>(currentHealthBar_); }
  bool Healing() const { return healTween_.IsActive(); }

  // ---- unit overrides ----
  void SetData(std::shared_ptr<UnitData> data) override;
  void OnDespawn() override;
  void OnPostSpawnEndFrame() override;
  void OnUnitCulled() override;
  void OnUnitDeculled() override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;

  /// The bound record, or none before SetData.
  CharacterData* CharacterRecord() const { return characterData_; }

 protected:
  void FixedUpdate() override;
  void OnDestroy() override;
  /// Follows `sensor`'s two events (once per sensor).
  void ConnectSensor(UnitSensor& sensor);

 private:
  void DisconnectSensor();

  CharacterData* characterData_ = nullptr;
  engine::Handle<engine::GameObject> currentHealthBar_;
  engine::TweenHandle healTween_;
  engine::PartHandle<UnitSensor> connectedSensor_;
  engine::SignalId readConnection_;
  engine::SignalId dispatchConnection_;
  bool moving_ = false;
};

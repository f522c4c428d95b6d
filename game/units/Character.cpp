/*
 * Runs what characters share: health and its floating bar, movement and facing, the unit they
 * interact with, hits and death. SetData binds a record, connects the sensor and marks the
 * character alive; OnDespawn stops the heal and returns the bar to its pool. Sensor reads change
 * CurrentInteractedUnit, which steers the facing, receives the hits and is told when an
 * interaction begins and ends. Damage, healing and the bar all work on the hp in characterData_.
 * Callbacks and calls out to other units go through handles, since the character or its target may
 * be gone afterwards.
 */
#include "game/units/Character.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/Helper.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/ui/SettingsManager.h"
#include "game/units/ICharacterLinks.h"
#include "game/units/IHealthBar.h"
#include "game/units/IPickable.h"
#include "game/units/UnitSensor.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"

namespace {
// Null when no VisualData exists, so callers test it and go without the effect.
const VisualData* Visual() { return SSingleton<VisualData>::THIS; }
}  // namespace

// ---- health ----

float Character::CurrentHealth() const { return characterData_ ? characterData_->hp : 0.0f; }

// Full health stays full when the maximum grows: with previousValue 100, hp 100 and a new maximum
// of 150, hp becomes 150, while an hp of 60 stays 60 and heals. A lower maximum cuts hp down to
// it.
void Character::OnHealthParametersChanged(float previousValue) {
  if (!characterData_) return;
  float& hp = characterData_->hp;
  hp = std::min(hp, MaxHealth());
  if (hp == previousValue) hp = MaxHealth();
  if (currentHealthBar_ && IsVisibleByCullSystem()) {
    if (IHealthBar* bar = HealthBar()) {
      bar->SetFill(HealthFill(), false);
      bar->SetText(HealthStr());
    }
  }
  // A running heal still aims at the old maximum, so it is started again with the new one.
  TryToIncreaseHealth();
}

// FadeoutHealthBar also kills the running heal; left alive, that tween would write a lower hp over
// the refill.
void Character::ReplenishHealth() {
  if (!characterData_) return;
  characterData_->hp = MaxHealth();
  ShowHealth(false);
  FadeoutHealthBar(0.75f);
}

// ---- capacity and bar ----

std::string Character::LabelStr() const {
  return std::to_string(CurrentAmount()) + "/" + std::to_string(CumulativeCapacity());
}

void Character::UpdateLabel() {
  OnSetText(LabelStr(), "", 0, 0.0f, 20.0f, false, GameDataExtensions::Rules(GetUnitType()).displayResourceIcon);
}

void Character::UpdateFill() { OnProgressChanged(FillCurrent(), FillMax()); }
void Character::UpdateFillImmediate() { OnProgressChangedImmediate(FillCurrent(), FillMax()); }

void Character::RefreshProgressBar() {
  UpdateLabel();
  UpdateFill();
}

void Character::RefreshProgressBarNow() {
  UpdateLabel();
  UpdateFillImmediate();
}

void Character::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Fillable::OnSpawnProgressBarFinished(naturalSpawn);
  SetFullLabel(false);
  UpdateFillImmediate();
  RefreshProgressBar();
}

// ---- facing ----

bool Character::CanLookAtTarget() const {
  // No target also counts as true, so FixedUpdate tests for the unit itself first.
  const Unit* target = CurrentInteractedUnit.Get();
  return !target || target->GetUnitType() != UnitType::Upgrader;
}

// A normalized linear blend that returns a unit quaternion even when an input is zero or not
// finite: it falls back to the usable side, or to the identity when neither is.
glm::quat Character::FacingBlend(const glm::quat& from, const glm::quat& to, float t) {
  auto usable = [](const glm::quat& q) {
    const float n = glm::dot(q, q);
    return std::isfinite(n) && n > 1e-12f;
  };
  if (!usable(to)) return usable(from) ? glm::normalize(from) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (!usable(from)) return glm::normalize(to);
  // The clamp keeps a long step from overshooting the target; a t that is not finite counts as 0,
  // which keeps `from`.
  t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
  // q and −q are the same facing; blending toward the nearer one turns the short way and keeps
  // the blend away from the zero quaternion.
  const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
  const glm::quat blend = from * (1.0f - t) + target * t;
  const float n = glm::dot(blend, blend);
  // Written as a negated comparison so that a NaN length is caught too.
  if (!(n > 1e-12f) || !std::isfinite(n)) return glm::normalize(from);
  return blend / std::sqrt(n);
}

// ---- movement ----

void Character::StopRigidbody() {
  // With the flag down FixedUpdate returns at once, so it neither sets the velocity again nor
  // turns the character.
  moving_ = false;
  if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(glm::vec3(0.0f));
  Velocity = glm::vec2(0.0f);
}

void Character::FixedUpdate() {
  if (!moving_) return;
  const float dt = GetTime().FixedDeltaTime() * GetTime().TimeScale();
  // Velocity's y runs along the world's z. At a time scale of 0 both this vector and the blend
  // factor are zero, so the character neither moves nor turns.
  const glm::vec3 wanted(Velocity.x * dt, 0.0f, Velocity.y * dt);
  engine::Rigidbody* body = rb.Get();
  if (body) body->SetVelocity(wanted);

  glm::quat target = Angle;
  const Unit* interacted = CurrentInteractedUnit.Get();
  if (interacted && CanLookAtTarget()) {
    const glm::vec3 toward = interacted->FlatPosition() - FlatPosition();
    // Standing on the target gives no direction: the facing stays as it is.
    if (glm::dot(toward, toward) > 1e-10f) target = Helper::LookRotation(toward);
  } else {
    // Without a unit to look at, the facing follows the body's real velocity, and the default
    // rotation when it is practically still.
    const glm::vec3 actual = body ? body->Velocity() : wanted;
    target = glm::dot(actual, actual) < 1e-10f ? OnGetDefaultRotation() : Helper::LookRotation(actual);
  }
  // The factor is the share of the turn made in this step: a dt of 0.02 gives 0.24, about a
  // quarter of the remaining way, and from 1/12 second up the turn completes at once.
  Angle = FacingBlend(Angle, target, dt * 12.0f);
  OnRotate(Angle);
  SetPosition(ICharacterLinks::Get().ProjectAndLimit(GetScene(), Position()));
}

// ---- interaction ----

void Character::ConnectSensor(UnitSensor& sensor) {
  // Connected again for every binding: the connections capture this binding's handle.
  DisconnectSensor();
  const engine::Handle<Character> self(this);
  readConnection_ = sensor.onUnitSensorRead.Connect([self] {
    if (Character* c = self.Get()) c->OnReceiveEvent_UnitSensorRead();
  });
  dispatchConnection_ = sensor.onUnitDispatch.Connect([self](Unit& unit) {
    if (Character* c = self.Get()) c->OnReceiveEvent_UnitSensorDispatch(unit);
  });
  // Remembered apart from unitSensor, so disconnecting reaches the sensor that holds these
  // connections even if that field changes.
  connectedSensor_ = sensor;
}

void Character::DisconnectSensor() {
  if (UnitSensor* sensor = connectedSensor_.Get()) {
    sensor->onUnitSensorRead.Disconnect(readConnection_);
    sensor->onUnitDispatch.Disconnect(dispatchConnection_);
  }
  connectedSensor_.Reset();
  readConnection_ = {};
  dispatchConnection_ = {};
}

// Brings the slot in line with the sensor's choice: ends the old interaction, fills the slot, then
// begins the new one. Each call out may destroy a unit or change the slot, hence the repeated
// checks.
void Character::OnReceiveEvent_UnitSensorRead() {
  if (!IsAlive || !InPlay()) return;
  UnitSensor* sensor = unitSensor.Get();
  if (!sensor) return;
  const engine::Handle<Unit> chosen = sensor->Current;
  Unit* current = chosen.Get();
  // A slot naming a destroyed unit resolves to null without being null itself; it must go on to be
  // dispatched, or it would stay occupied.
  if (current == CurrentInteractedUnit.Get() && (current || CurrentInteractedUnit.IsNull())) return;
  if (ShouldSkipInteraction(current)) {
    // The refused unit is passed over and the present interaction goes on untouched.
    if (current) sensor->RequestNext(*current);
    return;
  }
  const engine::Handle<Character> self(this);
  if (!CurrentInteractedUnit.IsNull()) DispatchCurrentUnit();
  if (!self.Get() || !IsAlive) return;
  current = chosen.Get();
  CurrentInteractedUnit = current;
  if (!current) return;
  current->OnInteractionBeginByOtherUnit(*this);
  // The transaction starts only if both sides still exist and the slot still names the chosen
  // unit.
  if (!self.Get() || !(current = chosen.Get()) || !CurrentInteractedUnit.SameAs(chosen)) return;
  World::StartTransaction(*this, *current);
  OnBeginInteraction(*current);
}

// The sensor may let go of a unit this character is not dealing with; that leaves the slot alone.
void Character::OnReceiveEvent_UnitSensorDispatch(Unit& unit) {
  if (CurrentInteractedUnit.Get() == &unit) DispatchCurrentUnit();
}

void Character::DispatchCurrentUnit() {
  const engine::Handle<Unit> previous = CurrentInteractedUnit;
  // The slot is emptied first, so a listener that asks again sees this character free.
  CurrentInteractedUnit.Reset();
  LastInteractedUnit = previous;
  // A dead character told its unit at death; telling it again would end the interaction twice.
  Unit* unit = previous.Get();
  if (unit && IsAlive) unit->OnInteractionEndByOtherUnit(*this);
  World::StopTransaction(*this);
  // Resolved again, because the unit may have been destroyed by the calls above; the hook then
  // receives null.
  OnEndInteraction(previous.Get());
}

void Character::OnBeginInteraction(Unit& unit) {
  // The damage fraction carries over when the character returns to the same unit, but is never
  // spent on a different one.
  if (!LastInteractedUnit.SameAs(CurrentInteractedUnit)) ExcessDamage = 0.0f;
  if (GetUnitType() == UnitType::Player)
    if (CameraManager* camera = CameraManager::THIS) camera->FOVOut(GameDataExtensions::Rules(unit.GetUnitType()).fov);
}

void Character::OnEndInteraction(Unit* unit) {
  (void)unit;
  if (GetUnitType() == UnitType::Player)
    if (CameraManager* camera = CameraManager::THIS) camera->FOVReset();
}

// ---- pickables ----

void Character::OnReceiveEvent_OnPick(Unit& pickable) {
  // A living character that cannot take the item lifts it instead; a dead one does nothing.
  bool picked = false;
  OnReceiveEvent_OnPick(pickable, true, picked);
  if (picked || !IsAlive) return;
  if (auto* item = dynamic_cast<IPickable*>(&pickable)) item->Lift();
}

void Character::OnReceiveEvent_OnPick(Unit& pickable, bool animate, bool& picked) {
  picked = false;
  auto* item = dynamic_cast<IPickable*>(&pickable);
  // `picked` stays false on each refusal, which is how the caller learns that the item was not
  // taken.
  if (!IsAlive || !item || CullPositiveTransition(animate, &pickable)) return;
  item->Pick(*this);
  picked = true;
  if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.pickablePick);
  PlaySfxGroup(SFXGROUP::Pick);
  OnRiseSfx();
}

// ---- combat ----

void Character::OnReceiveEvent_Hit() {
  if (!IsAlive) return;
  // The slot may still name a unit that died or left the world while this character's sensor was
  // off (it lets go once the sensor is back): such a unit is never hit.
  Unit* target = CurrentInteractedUnit.Get();
  if (target && UnitSensor::Usable(target)) OnHit(*target);
}

// Returns the whole points this hit is worth; nothing is taken from the target here.
int Character::OnHit(Unit& target) {
  (void)target;
  if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.onHitVib);
  return FilterDamage(FinalDamage());
}

// Turns fractional damage into whole points and keeps the remainder for the next hit. Three hits
// of 2.4 give 2 (0.4 left), 2 (0.8 left) and 3 (0.2 left), so 7 of the 7.2 are dealt.
int Character::FilterDamage(float damage) {
  const float total = ExcessDamage + damage;
  const float whole = std::floor(total);
  ExcessDamage = total - whole;
  return static_cast<int>(whole);
}

bool Character::OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) {
  (void)getHitPosition;
  // A dead character takes no more hits: the hit is absorbed and shows no number.
  if (!IsAlive) return true;
  // This may kill the character; the hit still returns false, since it was not absorbed.
  OnTakeDamage(&hitBy, damage, displayDamage);
  if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.characterGetHitVib);
  return false;
}

void Character::OnTakeDamage(Unit* damageBy, float damage, float displayDamage) {
  (void)damage;
  if (!IsAlive || !characterData_) return;
  if (const VisualData* visual = Visual()) AnimateUnitModelEmission(visual->toolDamageGradient, 0.25f);
  // hp falls by displayDamage, so the loss matches the number passed for display.
  characterData_->hp -= displayDamage;
  ShowHealth(false);
  // Each hit cancels the running heal, which would otherwise overwrite the lowered hp, and starts
  // the wait before healing again.
  TryToIncreaseHealth();
  if (characterData_->hp <= 0.0f) Kill(damageBy);
}

// Returns true only for the call that ended this life, so repeated lethal events run OnDeath once.
bool Character::Kill(Unit* killedBy) {
  if (!IsAlive) return false;
  // Marked dead before any death code runs: what an override does before the base death (its
  // links, its feedback) may raise another lethal event, and that one finds nobody to kill.
  IsAlive = false;
  OnDeath(killedBy);
  return true;
}

void Character::OnDeath(Unit* killedBy) {
  (void)killedBy;
  IsAlive = false;
  if (engine::Collider* collider = unitCollider.Get()) collider->SetEnabled(false);
  // Warning the sensors runs other units' code, which may destroy this character; nothing of it is
  // touched after that.
  const engine::Handle<Character> self(this);
  UnitSensor::WarnAll(*this);
  if (!self.Get()) return;
  World::StopTransaction(*this);
  // The slot is left filled. When it is dispatched later, IsAlive is false and the unit is not
  // told a second time.
  if (Unit* unit = CurrentInteractedUnit.Get()) unit->OnInteractionEndByOtherUnit(*this);
}

void Character::OnBirth() {
  IsAlive = true;
  if (engine::Collider* collider = unitCollider.Get()) collider->SetEnabled(true);
}

// ---- health bar ----

IHealthBar* Character::HealthBar() const {
  engine::GameObject* bar = currentHealthBar_.Get();
  return bar ? bar->GetComponent<IHealthBar>() : nullptr;
}

// Rounds to tenths and drops a zero tenth: 12.34 gives "12.3" and 12.0 gives "12". The sign is
// added by hand when the whole part is 0, so -0.4 does not lose it.
std::string Character::FormatHealth(float value, bool wholeOnly) {
  if (!std::isfinite(value)) value = 0.0f;
  if (wholeOnly) return std::to_string(std::lround(value));
  const long tenths = std::lround(value * 10.0f);
  const long whole = tenths / 10;
  const long rest = std::labs(tenths % 10);
  std::string text = (tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
  if (rest != 0) text += "." + std::to_string(rest);
  return text;
}

std::string Character::HealthStr() const {
  // Cinematic levels show a whole number without the icon.
  if (LevelManager::CinematicLevel) return FormatHealth(CurrentHealth(), true);
  const VisualData* visual = Visual();
  return FormatHealth(CurrentHealth(), false) + (visual ? visual->healthIconInser : std::string());
}

void Character::SpawnHealthBar() {
  DespawnHealthBar();
  engine::GameObject* bar = PoolManager::Spawn(Pool::HealthBar);
  if (!bar) return;
  currentHealthBar_ = bar->GetHandle();
  if (IHealthBar* view = HealthBar()) {
    // The bar starts full; ShowHealth, which spawns it, sets the real fill straight after.
    view->SetFill(1.0f, false);
    view->SetText(HealthStr());
    engine::GameObject* target = healthBarTarget.Get();
    view->Follow(target ? target->GetTransform() : GetTransform(), GameDataExtensions::Rules(GetUnitType()).topArrow);
  }
}

void Character::DespawnHealthBar() {
  engine::GameObject* bar = currentHealthBar_.Get();
  // Emptied first, so a fade callback that still arrives no longer matches the slot and cannot
  // return the bar twice.
  currentHealthBar_.Reset();
  if (!bar) return;
  if (IHealthBar* view = bar->GetComponent<IHealthBar>()) {
    view->CancelFade();
    view->ResetBar();
  }
  PoolManager::Despawn(Pool::HealthBar, *bar);
}

void Character::FadeoutHealthBar(float delay) {
  // The heal is killed before the early returns, so it stops even for units whose bar never fades.
  healTween_.Kill();
  if (GameDataExtensions::Rules(GetUnitType()).permaHealth) return;
  IHealthBar* view = HealthBar();
  if (!view) return;
  const engine::Handle<Character> self(this);
  const engine::Handle<engine::GameObject> bar = currentHealthBar_;
  view->FadeOut(delay, [self, bar] {
    // Only the bar that faded goes back: a newer one spawned since stays.
    if (Character* c = self.Get(); c && c->currentHealthBar_.SameAs(bar)) c->DespawnHealthBar();
  });
}

void Character::CancelHeal() { healTween_.Kill(); }

// Does nothing while the unit is culled: hp still changes, and OnUnitDeculled brings the bar back.
// Cancelling the fade keeps a bar that was on its way out.
void Character::ShowHealth(bool immediate) {
  if (!IsVisibleByCullSystem()) return;
  if (!currentHealthBar_) SpawnHealthBar();
  IHealthBar* view = HealthBar();
  if (!view) return;
  view->CancelFade();
  view->SetFill(HealthFill(), !immediate);
  view->SetText(HealthStr());
}

void Character::ShowHealthBar() {
  if (GameDataExtensions::Rules(GetUnitType()).permaHealth || CurrentHealth() < MaxHealth()) ShowHealth(true);
}

// Restarts healing from the present hp after a one-second delay. Every path first cancels the old
// tween, so two heals never write hp at once.
void Character::TryToIncreaseHealth() {
  CancelHeal();
  if (IsFullHealth()) {
    FadeoutHealthBar(0.5f);
    return;
  }
  if (IsDead() || !IsAlive || !characterData_) return;
  // healDuration is time per missing point, which keeps the healing rate constant: 40 missing
  // points at 0.05 take 2 seconds. Cinematic levels heal in 1 second whatever is missing.
  const float duration = LevelManager::CinematicLevel
                             ? 1.0f
                             : (MaxHealth() - CurrentHealth()) * GameDataExtensions::Rules(GetUnitType()).healDuration;
  const engine::Handle<Character> self(this);
  healTween_ = GetScene()
                   .Tweens()
                   .Value<float>(CurrentHealth(), MaxHealth(), duration,
                                 [self](float value) {
                                   Character* c = self.Get();
                                   if (!c || !c->characterData_) return;
                                   // Written to the record on each tween step, so a heal cut short
                                   // keeps what it has restored.
                                   c->characterData_->hp = value;
                                   c->ShowHealth(true);
                                 })
                   .SetDelay(1.0f)
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(this)
                   .OnComplete([self] {
                     if (Character* c = self.Get()) c->FadeoutHealthBar(0.5f);
                   });
}

// ---- unit overrides ----

void Character::SetData(std::shared_ptr<UnitData> data) {
  // Taken before the move below empties `data`. The pointer does not own the record, and is null
  // for a record of another type, in which case health reads as 0.
  characterData_ = dynamic_cast<CharacterData*>(data.get());
  Fillable::SetData(std::move(data));
  // A unit left from the previous binding is dropped without an end notice.
  CurrentInteractedUnit.Reset();
  if (UnitSensor* sensor = unitSensor.Get()) {
    sensor->Register();
    ConnectSensor(*sensor);
  }
  OnSpawnModel(true);
  // Must come before the heal, which refuses to start on a character that is not alive; a record
  // with missing health then resumes healing.
  OnBirth();
  TryToIncreaseHealth();
}

void Character::OnDespawn() {
  // Before the unit goes back to its pool, so nothing of this life reaches the next one.
  CancelHeal();
  DespawnHealthBar();
  Fillable::OnDespawn();
}

void Character::OnPostSpawnEndFrame() {
  Fillable::OnPostSpawnEndFrame();
  if (IsVisibleByCullSystem()) ShowHealthBar();
}

void Character::OnUnitCulled() {
  Fillable::OnUnitCulled();
  // Only the bar goes; a running heal continues out of sight.
  DespawnHealthBar();
}

void Character::OnUnitDeculled() {
  Fillable::OnUnitDeculled();
  ShowHealthBar();
}

void Character::OnDestroy() {
  // A sensor that outlives the character is left with no callbacks to it.
  DisconnectSensor();
  Fillable::OnDestroy();
}

/*
 * Drives one animal through spawning, wandering, flight, biting and death. The patrol keeps a
 * heading, which Update renews and passes to the steering together with Velocity, while the choice
 * of animation rests on the same test of who is being interacted with. That interaction is the
 * switch between calm and flight. Health, damage, speeds and drops come from the table row for the
 * record's kind. Hits and drains arrive through separate methods, and OnDeath pays out the rewards
 * once the base class has handled the death.
 */
#include "game/units/Creature.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/DVR.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/Helper.h"
#include "game/foundation/Layer.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/PoolManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/ui/EnvironmentCustomizer.h"
#include "game/units/CreatureAnimator.h"
#include "game/units/FragmentExtension.h"
#include "game/units/ICharacterLinks.h"
#include "game/units/IRivalLinks.h"
#include "game/units/RivalRewards.h"
#include "game/world/World.h"

namespace {

// Can be null, so callers need a fallback of their own.
const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

Unit* Hero() { return World::THIS ? World::THIS->player.Get() : nullptr; }

}  // namespace

const std::string& Creature::StateName(AnimationState state) {
  static const std::array<std::string, 4> names{"Idle", "Walk", "Run", "Attack"};
  return names[static_cast<std::size_t>(std::clamp(static_cast<int>(state), 0, 3))];
}

// ---- table arithmetic ----

int Creature::Cap(ToolType toolType) {
  const int t = static_cast<int>(toolType);
  const int own = GameDataExtensions::ToolBaseData(toolType).baseCapacity;
  // The first tool has none below it: its step is its own capacity alone.
  const int below = t > 0 ? GameDataExtensions::ToolBaseData(static_cast<ToolType>(t - 1)).baseCapacity : 0;
  // The fifth is cut to a whole number: 50 over a lower tool's 24 gives 50 + 4 = 54, as 4.8 loses
  // its fraction.
  return own + static_cast<int>(0.2 * below);
}

int Creature::PickableCountAfterDVR(int normal, int min) {
  const int v = DVR::PickableDrop()->Value();
  const double r = v / 100.0;
  // With 3 authored and min 1, 150 % gives ceil(4.5) = 5 and 50 % gives floor(1.5) = 1. With none
  // authored, 150 % gives ceil(50 / 10) = 5 and min plays no part. Exactly 100 % takes the lower
  // branch, where none authored still yields min.
  if (r > 1.0) {
    if (normal != 0) return std::max(static_cast<int>(std::ceil(r * normal)), min);
    return static_cast<int>(std::ceil((v - 100) / 10.0));
  }
  return std::max(static_cast<int>(std::floor(r * normal)), min);
}

// ---- values ----

const CreatureDatabase::CreatureData& Creature::Row() const {
  // Without a record this falls back to the first kind, so the value methods built on it still
  // work before SetData.
  return GameDataExtensions::CreatureBaseData(creatureData_ ? creatureData_->creatureType : CreatureType::Creature1);
}

float Creature::MaxHealth() const { return static_cast<float>(Row().hp); }
float Creature::BaseDamage() const { return static_cast<float>(Row().damage); }
int Creature::CurrentAmount() const { return creatureData_ ? creatureData_->current : 0; }
int Creature::CumulativeCapacity() const { return Row().capacity; }

std::string Creature::LabelStr() const {
  const auto& row = Row();
  // A dropped good counts as five fragments: 10 fragments and 2 goods read as 20. The remote drop
  // percentage is not included.
  return std::to_string(row.fragmentCount + 5 * row.pickableCount) + std::string(VisualData::GlobalIconInser());
}

Pool Creature::GetSpawnKey() const {
  if (!creatureData_) return Pool::Image;
  return PoolManagerExtensions::Parse2PoolKey(creatureData_->creatureType).value_or(Pool::Image);
}

glm::vec4 Creature::GetProgressBarColor() const {
  const VisualData* visual = Visual();
  return visual ? visual->creatureProgressColor : glm::vec4(1.0f);
}

bool Creature::FleeingHero() const {
  const Unit* interacted = CurrentInteractedUnit.Get();
  return interacted && interacted->GetUnitType() == UnitType::Player;
}

bool Creature::ShouldWalk() const { return !FleeingHero(); }

// ---- patrol ----

glm::vec2 Creature::TangentDirection(glm::vec2 direction) const {
  const glm::vec2 p = PositionXZ();
  const VisualData* visual = Visual();
  const float weight = EnvironmentCustomizer::Position2Weight(p);
  const float w = std::clamp(visual ? visual->creatureTangentWeight.Evaluate(weight) : weight, 0.0f, 1.0f);
  const glm::vec2 t = EnvironmentCustomizer::Position2Tangent(p);
  // A linear blend: w = 0 keeps the direction, w = 1 gives the shore tangent, signed by
  // tangentMult_. The result is not normalised, so halfway between two perpendicular unit vectors
  // its length is about 0.71 and the heading is slower by as much.
  return direction + w * (t * tangentMult_ - direction);
}

glm::vec2 Creature::GetDirection() {
  if (FleeingHero()) {
    const Unit* hero = CurrentInteractedUnit.Get();
    return TangentDirection(TerritoryWalk::NormalizedOrZero(PositionXZ() - hero->PositionXZ()));
  }
  // Calm creatures skip the shore bend. Without a record the creature's own position stands in for
  // its territory.
  return TerritoryWalk::TowardTerritory(GetScene().GameplayRandom(),
                                        creatureData_ ? creatureData_->territory : PositionXZ(), PositionXZ());
}

// The heading is a velocity, direction times speed, so any change between calm and flight needs
// this call before the new speed applies.
void Creature::UpdateSpeed() { walk_.heading = GetDirection() * (ShouldWalk() ? Row().walkSpeed : Row().RunSpeed()); }

// Picks which way along the shore the tangent points, at even odds. It draws from the gameplay
// random stream, so adding or removing a call shifts later draws.
void Creature::NewTangentMult() { tangentMult_ = GetScene().GameplayRandom().Range(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f; }

void Creature::Patrol(bool newDirection) {
  // The side must be drawn before UpdateSpeed, because GetDirection reads it when fleeing. With
  // newDirection false the present heading and animation stay as they are.
  NewTangentMult();
  if (newDirection) {
    UpdateSpeed();
    UpdateAnimation();
  }
  walk_.BeginLeg(GetScene().GameplayRandom(), GetTime().TotalTime(), kFirstLegMin, kFirstLegMax);
}

void Creature::StopPatrolling() { walk_.walking = false; }

void Creature::StartAIMovement(bool newDirection) {
  StartRigidbody();
  Patrol(newDirection);
}

void Creature::HaltAIMovement() {
  Velocity = glm::vec2(0.0f);
  StopPatrolling();
}

void Creature::Update() {
  if (!walk_.walking || !IsAlive) return;
  const double now = GetTime().TotalTime();
  // The shore side is redrawn only when a leg ends. The per-frame flight branch below leaves it
  // alone, since a new draw each frame would make the creature jitter between the two ways along
  // the shore.
  if (walk_.LegOver(now)) {
    NewTangentMult();
    UpdateSpeed();
    UpdateAnimation();
    walk_.BeginLeg(GetScene().GameplayRandom(), now, kLegMin, kLegMax);
  } else if (FleeingHero()) {
    // The flight follows the hero from frame to frame.
    UpdateSpeed();
    UpdateAnimation();
  }
  TerritoryWalk::Steer(Velocity, walk_.heading, GetTime().DeltaTime(), kSteer);
}

// ---- animation and sound ----

void Creature::Animate(AnimationState state) {
  animation_ = state;
  CrossFadeAnimation(StateName(state));
}

void Creature::UpdateAnimation() {
  const Unit* hero = FleeingHero() ? CurrentInteractedUnit.Get() : nullptr;
  // Only a fleeing creature gets here with a hero, so the distance is not tested in calm. Bite
  // reach is strict: at exactly 1.0 it still runs.
  if (hero && glm::length(hero->PositionXZ() - PositionXZ()) < kBiteReach) {
    // Caught: it turns and bites; the bite lands at the attack's hit frame.
    if (animation_ != AnimationState::Attack) Animate(AnimationState::Attack);
    // Running leaves Speed at 2, so it has to be put back to 1 or the bites would come twice as
    // fast.
    SetAnimationFloat("Speed", 1.0f);
    return;
  }
  const bool walking = ShouldWalk();
  const AnimationState state = walking ? AnimationState::Walk : AnimationState::Run;
  // The clip is started only on a change of state, as this runs every frame in flight. While there
  // is no model the request is repeated.
  if (animation_ != state || !Model()) Animate(state);
  SetAnimationFloat("Speed", walking ? 1.0f : 2.0f);
}

void Creature::PlayPanicSound() {
  if (IsVisible()) AudioManagerExtensions::PlayOneShotRandom(Row().panic);
}
void Creature::PlayPainSound() {
  if (IsVisible()) AudioManagerExtensions::PlayOneShotRandom(Row().pain);
}
void Creature::PlayDeathSound() {
  if (!IsVisible()) return;
  AudioManagerExtensions::PlayOneShotRandom(Row().death);
  AudioManagerExtensions::PlayOneShot(SFX::CreatureDeath);
}

// ---- reactions ----

void Creature::SetData(std::shared_ptr<UnitData> data) {
  // The raw pointer has to be taken before data is moved into the base call below. A record of
  // another type leaves it null, which the methods here check for or cover with a fallback.
  creatureData_ = dynamic_cast<CreatureData*>(data.get());
  walk_.Reset();
  tangentMult_ = 1.0f;
  animation_ = AnimationState::Idle;
  // A record authored without hit points starts full.
  if (creatureData_ && creatureData_->hp <= 0.0f) creatureData_->hp = static_cast<float>(Row().hp);
  Character::SetData(std::move(data));
}

void Creature::OnBirth() {
  Character::OnBirth();
  StartRigidbody();
  Patrol(true);
}

void Creature::OnDespawn() {
  walk_.walking = false;
  Character::OnDespawn();
}

void Creature::OnBeginInteraction(Unit& unit) {
  Character::OnBeginInteraction(unit);
  StartRigidbody();
  Patrol(true);
  if (unit.GetUnitType() == UnitType::Player) PlayPanicSound();
}

void Creature::OnEndInteraction(Unit* unit) {
  Character::OnEndInteraction(unit);
  if (!IsAlive) return;
  // Calm again: it walks on the way it faces.
  walk_.heading = TerritoryWalk::NormalizedOrZero(GetUnitModelForward());
  // Patrol(false) keeps the heading just set and does not touch the animation, hence the separate
  // UpdateAnimation call after it.
  StartRigidbody();
  Patrol(false);
  UpdateAnimation();
}

void Creature::ExternalProxyWarn(Unit& proxyBy) {
  Character::ExternalProxyWarn(proxyBy);
  // Velocity is reversed at once, so the creature does not keep moving the old way until steering
  // has caught up with the patrol's turn.
  Velocity = -Velocity;
  walk_.TurnBack(GetTime().TotalTime());
}

void Creature::OnRotate(const glm::quat& angle) {
  (void)angle;
  // It looks where it runs, never back at what chases it.
  const engine::Rigidbody* body = rb.Get();
  const glm::vec3 v = body ? body->Velocity() : glm::vec3(Velocity.x, 0.0f, Velocity.y);
  const glm::vec3 flat(v.x, 0.0f, v.z);
  // Below a speed of 0.0001 (squared, 1e-8) there is no usable direction to look along, so the
  // default rotation is taken.
  SetUnitModelRotation(glm::dot(flat, flat) < 1e-8f ? OnGetDefaultRotation() : Helper::LookRotation(flat));
}

int Creature::OnHit(Unit& target) {
  const int damage = Character::OnHit(target);
  glm::vec3 point = Position();
  // The effect point is the model's effect target if it has one, else the model's position, else
  // the unit's own.
  if (const UnitModel* model = Model()) {
    const engine::GameObject* general = model->effectTarget.Get();
    point = general ? general->GetTransform().Position() : model->GetTransform().Position();
  }
  ParticleManagerExtensions::Play(Particle::Spikes, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.25f));
  if (CameraManager* camera = CameraManager::THIS)
    if (Shaker* shaker = camera->camShaker.Get()) shaker->Shake(glm::vec3(0.0f, -1.0f, 0.0f) * 0.05f, 0.5f, false);
  // The blow can remove the target or this creature, so both are held by handle and looked up
  // again before either is used.
  const engine::Handle<Unit> targetHandle(target);
  const engine::Handle<Creature> self(this);
  target.OnGetHitByOtherUnit(*this, static_cast<float>(damage), static_cast<float>(damage), point);
  Unit* hit = targetHandle.Get();
  if (!self.Get() || !hit) return damage;
  engine::Random& random = GetScene().CosmeticRandom();
  glm::vec2 r;
  // Redrawing until the point falls inside the unit circle spreads the numbers evenly over a disc:
  // up to 25 to any side of a point 150 up. The cosmetic stream keeps this varying number of draws
  // out of the gameplay one.
  do {
    r = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
  } while (glm::dot(r, r) > 1.0f);
  ICharacterLinks::Get().ShowDamage(*hit, static_cast<float>(damage), "-", glm::vec2(25.0f * r.x, 25.0f * r.y + 150.0f),
                                    InSpecialForm(), 1.0f, false);
  return damage;
}

bool Creature::OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) {
  const engine::Handle<Creature> self(this);
  Character::OnGetHitByOtherUnit(hitBy, damage, displayDamage, getHitPosition);
  // The base call may have ended the creature. In that case it reports true without touching the
  // bar, model or sound; otherwise the result depends on the remaining stock, not on hit points.
  if (!self.Get() || !InPlay()) return true;
  OnPunchScaleProgressBar(0.1f, 0.25f, 1);
  PunchModel(0.5f, 0.25f);
  PlayPainSound();
  return CurrentAmount() <= 0;
}

void Creature::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  (void)transactional, (void)rv;
  if (!IsAlive || !creatureData_) return;
  const int capacity = CumulativeCapacity();
  if (amount > 0 && creatureData_->current >= capacity) return;
  // Only the upper end is clamped: 8 of 10 plus 5 becomes 10, while 8 minus 12 becomes -4 and
  // kills. The IsAlive test above keeps further drains from killing it again.
  creatureData_->current = std::min(creatureData_->current + amount, capacity);
  if (creatureData_->current <= 0)
    Kill(otherTransactor);
  else
    RefreshProgressBar();
}

void Creature::OnDeath(Unit* killedBy) {
  const engine::Handle<Creature> self(this);
  // Position and fragment count are copied before the base call, which may destroy the creature;
  // the handle check after it guards the member access that follows.
  const glm::vec3 at = Position();
  IRivalLinks::Get().OnCreatureKilled();
  ParticleManagerExtensions::Play(Particle::YellowBlood, at);
  PlayDeathSound();
  const auto& row = Row();
  const int fragments = row.fragmentCount;
  Character::OnDeath(killedBy);
  if (!self.Get()) return;
  walk_.walking = false;
  OnRemoveFromWorld();
  // A drain credited by the interface has no killer: its value goes to the hero, whose
  // interface drained it; with no hero it is only shown.
  Unit* receiver = killedBy ? killedBy : Hero();
  const glm::vec3 from = at + glm::vec3(0.0f, kDropHeight, 0.0f);
  const VisualData* visual = Visual();
  // Limits the pieces thrown, not the reward: 25 fragments under a limit of 10 send 10 pieces,
  // with the full 25 passed alongside as the value.
  const int count = std::min(fragments, visual ? visual->resourceMaxFragmentEmit : 10);
  if (receiver && receiver->InPlay())
    FragmentExtension::Emit(RivalRewards::LevelFragmentType(), *receiver, from, 1.0f, count, fragments,
                            LayerIndex(Layer::Fragment));
  else
    FragmentExtension::EmitValueless(RivalRewards::LevelFragmentType(), nullptr, from, 1.0f, count,
                                     LayerIndex(Layer::Fragment));
  // The minimum of 1 means that a low percentage still drops something: 2 authored at 40 % give
  // floor(0.8) = 0, raised to 1.
  RivalRewards::DropPickables(at + glm::vec3(0.0f, kPickableHeight, 0.0f), PickableCountAfterDVR(row.pickableCount, 1),
                              kPickableScatter);
}

// ---- model and bar ----

void Creature::OnSpawnModelFinished(bool naturalSpawn) {
  Character::OnSpawnModelFinished(naturalSpawn);
  engine::GameObject* model = UnitModelObject.Get();
  if (!model) return;
  CreatureAnimator::Attach(*model);
  // The creature bites through its own attack: the clip's hit frame lands the blow.
  const engine::Handle<Creature> self(this);
  // The callback holds a handle instead of this, so a hit frame raised after the creature is gone
  // does nothing.
  RegisterUnitModelAnimation([self] {
    if (Creature* c = self.Get()) c->OnReceiveEvent_Hit();
  });
  // UpdateAnimation never selects Idle, so resetting to it guarantees a state change and starts a
  // clip on the new model's animator, which must already be attached.
  animation_ = AnimationState::Idle;
  UpdateAnimation();
  if (const VisualData* visual = Visual()) LoopUnitModelEmission(visual->onboardingResourceEmissionColor);
}

void Creature::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Character::OnSpawnProgressBarFinished(naturalSpawn);
  // These settings follow the base call so that they are the last ones applied to the bar.
  SetProgressBarTopInfoState(false);
  if (naturalSpawn) OnZeroWidthProgressBar();
  SetTimeLabel("");
}

/*
 * Runs the hero: movement, light and zone damage, carrying, tool evolution, timed special forms,
 * guidance, arrival in an age, death and respawn. SetData binds the saved record and starts the
 * rest, from the light and the zone connection to a special form or the arrival sequence; OnDeath
 * winds these down and asks the world for a respawn, which needs SetData again. Stats come from a
 * user object built on the record and brought up to date at each read. Work that outlasts a call
 * holds the hero by handle and looks again before touching it, and an arrival also carries a
 * number by which its callbacks notice that a later spawn has replaced it.
 */
#include "game/units/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "game/foundation/AssetManager.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/LevelVisualData.h"
#include "game/foundation/Layer.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/PoolManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/VisualData.h"
#include "game/guidance/AnalyticsManager.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/RadialMask.h"
#include "game/ui/RadialMaskManager.h"
#include "game/ui/SettingsManager.h"
#include "game/ui/TerrainWaypoint.h"
#include "engine/render/MeshRenderer.h"
#include "game/units/HeroJoystick.h"
#include "game/units/IArrivalReplay.h"
#include "game/units/ResourceType.h"
#include "game/world/UnitModel.h"
#include "game/units/House.h"
#include "game/units/ICharacterLinks.h"
#include "game/units/IPlayerLinks.h"
#include "game/units/Tool.h"
#include "game/units/UnitSensor.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/IStructureLinks.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "game/world/ZoneChecker.h"

namespace {
const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

IPlayerLinks& Links() { return IPlayerLinks::Get(); }

// Without a loaded save this answers 1, so callers get a usable level before any record exists.
int SavedLevel() {
  const SaveManagerCore* manager = SaveManagerCore::THIS;
  return manager && manager->SaveData ? manager->SaveData->level : 1;
}

// The current age's look, when a player record and the level table are loaded.
const LevelVisualData* LevelVisual() {
  const SaveManagerCore* manager = SaveManagerCore::THIS;
  const GameData* data = SSingleton<GameData>::THIS;
  // Checked up front because the call below yields a reference and so has no way to say that
  // nothing is loaded.
  if (!manager || !manager->SaveData || !data || data->levels.empty()) return nullptr;
  return &LevelManagerBase::CurrentLevelVisualData();
}

// Where the exit portal stands: the portal itself, or the point it will be found at while it is
// still in the dark (the arrival shows the player where the way out will be).
engine::Transform* ExitPortalTransform() {
  World* world = World::THIS;
  if (!world) return nullptr;
  if (Unit* portal = world->OutPortal.Get()) return &portal->GetTransform();
  for (DiscoveryPoint* point : world->DiscoveryPoints)
    if (point->GetUnitType() == UnitType::Portal) return &point->GetTransform();
  return nullptr;
}

constexpr float kSegmentMin = 0.5f;
constexpr float kSegmentMax = 3.0f;
constexpr int kDeathFragments = 10;
constexpr float kDeathFragmentPower = 1.25f;
}  // namespace

// ---- owner of equipment ----

void Player::SyncUser() const {
  // Created on first use, so stats can be read before SetData has run; without a record the user
  // is built on unbound_.
  if (!user_) user_.emplace(playerData_ ? *playerData_ : unbound_);
  PlayerUser& user = *user_;
  // These values live outside the user object and can change without it being told, so they are
  // copied in again on each call.
  user.cinematicLevel = LevelManager::CinematicLevel;
  user.powerfulForm = playerData_ && playerData_->InPowerfulForm();
  user.levelIndex = SavedLevel();
  user.baseCapacity = static_cast<float>(Evolver::BaseCapacity());
}

// Every stat below goes through here, so a change of level or form shows in the next read without
// any notification.
PlayerUser& Player::User() const {
  SyncUser();
  return *user_;
}

// ---- stats ----

float Player::MaxHealth() const { return static_cast<float>(User().MaxHealth()); }
float Player::BaseDamage() const { return User().BaseDamage(); }
float Player::FinalDamage() const { return User().FinalDamage(); }
float Player::BaseSpeed() const { return User().BaseSpeed(); }
float Player::FinalSpeed() const { return User().FinalSpeed(); }
float Player::FinalHitRate() const { return User().FinalHitRate(); }
int Player::CumulativeCapacity() const { return User().CumulativeCapacity(); }
float Player::BaseVision() const { return User().BaseVision(); }
float Player::FinalVision() const { return User().FinalVision(); }

// ---- movement ----

void Player::OnReceiveEvent_Direction(glm::vec2 joystick) {
  // The length of the vector scales the speed, and a zero vector brings Velocity to zero. In a
  // cinematic level a fixed speed applies, whatever the tool or the buffs.
  Velocity = joystick * (LevelManager::CinematicLevel ? kCinematicSpeed : FinalSpeed());
}

// Clears just the physics body's velocity; the Velocity member written by OnReceiveEvent_Direction
// keeps its value.
void Player::StopRigid() {
  if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(glm::vec3(0.0f));
}

void Player::Update() {
  Evolver::Update();
  if (rereadSensor_) {
    // Cleared before the sensor is asked, so a request raised during AssignUnit survives to the
    // next frame. A dead hero drops the request.
    rereadSensor_ = false;
    // Outside the transaction that emptied or filled the load, so ending an interaction never
    // stops the routine that is running it.
    if (IsAlive)
      if (UnitSensor* sensor = unitSensor.Get()) sensor->AssignUnit();
  }
  // Leaving here also leaves Velocity and stickEngaged_ as they were. Code that disables the
  // joystick must therefore stop the body itself, as TeleportSequence does.
  if (!joystickEnabled || !IsAlive) return;
  const HeroJoystick* stick = joystick.Get();
  const bool active = stick && stick->Active();
  // Engagement is reported on a change only, while the direction goes out on each update, zero
  // included, so letting go of the stick ends the movement. A missing stick counts as released.
  if (active != stickEngaged_) {
    stickEngaged_ = active;
    if (active)
      OnReceiveEvent_MotionEngagement();
    else
      OnReceiveEvent_MotionDisengagement();
  }
  OnReceiveEvent_Direction(active ? stick->Direction() : glm::vec2(0.0f));
}

void Player::OnSpawnModelFinished(bool naturalSpawn) {
  Evolver::OnSpawnModelFinished(naturalSpawn);
  // The colour belongs to the renderers of one model, so it has to be given again whenever a new
  // model spawns, for instance after an evolution.
  if (engine::GameObject* model = UnitModelObject.Get())
    for (engine::MeshRenderer* renderer : UnitModel::Renderers(*model)) renderer->SetSeeThroughColor(kSeeThrough);
}

void Player::OnPositionChanged() {
  Evolver::OnPositionChanged();
  // The light follows the hero.
  if (RadialMaskManager* masks = RadialMaskManager::THIS) masks->SetDirty();
}

// ---- vision and zones ----

void Player::SetLightRadiusNow(float radius) {
  // The stored radius, the collider of the zone checker and the visible mask change together; if
  // one were set alone, the light on screen would no longer match the area that is tested.
  lightRadius_ = radius;
  if (ZoneChecker* checker = zoneChecker.Get())
    if (checker->sphereCollider) checker->sphereCollider->SetRadius(radius);
  if (RadialMask* mask = radialMask.Get()) mask->SetRadius(radius);
}

void Player::UpdateVisionElements(bool animate) {
  const float target = FinalVision() - kLightInset;
  // The light is held kLightInset short of the vision range. A difference below 0.0001 counts as
  // none, so a repeated call with the same vision starts no new animation.
  if (std::fabs(target - lightRadius_) < 1e-4f) return;
  // Killed before either branch: an old tween left running would overwrite the radius set at once,
  // or compete with the new tween for it.
  visionTween_.Kill();
  if (!animate) {
    SetLightRadiusNow(target);
    return;
  }
  // OutBack overshoots the target slightly before settling. The tween starts from the present
  // radius, and runs in the fixed loop because it also resizes a collider.
  visionTween_ = GetScene()
                     .Tweens()
                     .Property(
                         *this, [](const Player& p) { return p.lightRadius_; },
                         [](Player& p, float r) { p.SetLightRadiusNow(r); }, target, 0.5f)
                     .SetEase(engine::Ease::OutBack)
                     .SetUpdate(engine::UpdateLoop::Fixed);
}

// The old value isn't needed, because the tween reads its starting point from the light itself.
void Player::OnVisionParameterChanged(float previousValue) {
  (void)previousValue;
  UpdateVisionElements(true);
}

void Player::OnReceiveEvent_ZoneState(bool inside) {
  if (RadialMaskManager* masks = RadialMaskManager::THIS)
    if (const LevelVisualData* level = LevelVisual())
      masks->SetEdgeColor(inside ? level->normalColors : level->alertedColors,
                          inside ? level->normalEdge : level->alertedEdge);
  if (inside) {
    StopZoneDamage();
  } else if (GetToolType() != ToolType::ToolSaber) {
    // A hero holding ToolSaber is exempt: outside the zone it sees the edge change colour but gets
    // no damage loop.
    StartZoneDamage();
  }
}

void Player::ConnectZoneChecker() {
  ZoneChecker* checker = zoneChecker.Get();
  // Connecting twice to the same checker would run the handler twice per change, so a checker
  // already connected is left alone. A different one is released first.
  if (!checker || connectedChecker_.SameAs(zoneChecker)) return;
  DisconnectZoneChecker();
  const engine::Handle<Player> self(this);
  zoneConnection_ = checker->zoneStateChanged.Connect([self](bool inside) {
    if (Player* p = self.Get()) p->OnReceiveEvent_ZoneState(inside);
  });
  connectedChecker_ = zoneChecker;
}

void Player::DisconnectZoneChecker() {
  // The old checker may be gone already, in which case its handle gives null and only the
  // bookkeeping below is reset. Calling this with nothing connected is fine too.
  if (ZoneChecker* old = connectedChecker_.Get()) old->zoneStateChanged.Disconnect(zoneConnection_);
  connectedChecker_.Reset();
  zoneConnection_ = {};
}

void Player::OnDestroy() {
  DisconnectZoneChecker();
  Evolver::OnDestroy();
}

bool Player::TakingZoneDamage() const {
  // Holding a handle doesn't prove that the loop runs, since the loop ends by itself when the hero
  // dies, so the scheduler is asked as well. The cast is there to reach GetScene and changes
  // nothing.
  return zoneDamage_ && const_cast<Player*>(this)->GetScene().Routines().IsRunning(zoneDamage_);
}

void Player::StartZoneDamage() {
  // A loop still running is stopped first, or two would deal damage side by side. The new loop
  // begins with the full initial delay again.
  if (zoneDamage_) GetScene().Routines().Stop(zoneDamage_);
  zoneDamage_ = {};
  if (!IsAlive || !IsActiveAndEnabled()) return;
  Links().DevolveLabelEnabled(true);
  zoneDamage_ = StartRoutine(ZoneDamageLoop());
}

void Player::StopZoneDamage() {
  // Goes by the handle and not by TakingZoneDamage: a loop that ended itself at the hero's death
  // still has its label to switch off.
  if (!zoneDamage_) return;
  Links().DevolveLabelEnabled(false);
  GetScene().Routines().Stop(zoneDamage_);
  zoneDamage_ = {};
}

engine::Routine Player::ZoneDamageLoop() {
  // Stepping back into the light within this delay costs no health, because StopZoneDamage ends
  // the routine before its first hit.
  co_await engine::Seconds{kZoneDamageDelay};
  for (;;) {
    // Asked again before each hit, as the hero can die of something else during the wait.
    if (!IsAlive) co_return;
    // The null attacker is the darkness. A death with a null killer makes OnDeath show the zone
    // message and leave the enemy damage value alone.
    OnTakeDamage(nullptr, 1.0f, 1.0f);
    PlaySfx(SFX::ZoneDamage);
    PlaySfx(SFX::ZoneDamage2);
    engine::Random& random = GetScene().CosmeticRandom();
    const glm::vec2 offset(random.Range(-25.0f, 25.0f), random.Range(10.0f, 60.0f));
    ICharacterLinks::Get().ShowDamage(*this, 1.0f, "-", offset, false, 1.0f, true);
    if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.characterGetHitVib);
    co_await engine::Seconds{kZoneDamagePeriod};
  }
}

// ---- buffs ----

void Player::OnBuffParametersChanged(const std::vector<IUser::BuffPair>& previousBuffPairs) {
  PlayerUser& user = User();
  for (const auto& [type, previous] : previousBuffPairs) {
    // The pairs carry the bonus from before the change. Adding the base to it rebuilds the old
    // total, which is what the handlers below take as their previous value.
    const float base = user.GetBaseValue(type);
    switch (type) {
      case MetaItemSo::BuffType::AttackRate: OnHitRateParameterChanged(); break;
      case MetaItemSo::BuffType::Health:
        // The bonus is cut to a whole number first and the sum after it: a base of 100 with an old
        // bonus of 20.7 gives 120.
        OnHealthParametersChanged(static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(previous)) + base)));
        break;
      case MetaItemSo::BuffType::VisionRange: OnVisionParameterChanged(base + previous); break;
      case MetaItemSo::BuffType::Capacity:
        // Each part is truncated by itself, so a base of 10.6 and a bonus of 5.6 give 15, not the
        // 16 that truncating their sum would give.
        OnCapacityParameterChanged(static_cast<int>(base) + static_cast<int>(previous));
        break;
      // Speed is read at every joystick event and damage at every hit.
      case MetaItemSo::BuffType::Speed:
      case MetaItemSo::BuffType::Damage: break;
    }
  }
}

// The same load can become full or stop being full when the capacity changes, so the bar is
// redrawn and the full check repeated. The old value plays no part.
void Player::OnCapacityParameterChanged(int previousValue) {
  (void)previousValue;
  RefreshProgressBarNow();
  CheckHasReachedToolCapacity();
}

// ---- keys ----

void Player::TransactionKey(int amount) {
  // A negative amount spends keys. The caller must not spend more than the record holds, which
  // RequestKey ensures by taking the smaller of the two numbers.
  if (!playerData_) return;
  playerData_->key += amount;
  Links().OnKeyProgress(amount);
}

// Returns how many keys were really sent: a request for 5 with 3 carried sends 3 and returns 3, so
// the caller has to go by the result and not by what it asked for.
int Player::RequestKey(engine::GameObject& target, int requestAmount, std::function<void()> onComplete) {
  const int carried = playerData_ ? playerData_->key : 0;
  // On this path onComplete is not called; the returned 0 is the caller's sign that no key is
  // coming.
  if (requestAmount <= 0 || carried <= 0) {
    Links().PunchOutpostWaypoints();
    return 0;
  }
  const int n = std::min(requestAmount, carried);
  // The keys leave the record before DeployKey is called, so another request made from there on
  // can't spend the same keys twice.
  TransactionKey(-n);
  UpdateKeyDisplay();
  Links().DeployKey(target, n, std::move(onComplete));
  return n;
}

void Player::UpdateKeyDisplay() { Links().ShowKeys(playerData_ ? playerData_->key : 0); }

void Player::PunchKeyDisplay(bool repeat) { Links().PunchKeyDisplay(repeat); }

// ---- guidance ----

Unit* Player::AssistTarget() const {
  // The goals in order are a discovered but unfinished last room, the closest outpost if
  // discovered, then the exit portal. While the last room is undiscovered, a fillable building is
  // the goal instead. A null result means there is nothing to point at, and Assist then leaves the
  // waypoint as it is.
  const World* world = World::THIS;
  if (!world) return nullptr;
  Unit* lastRoom = world->LastRoom();
  // Having no last room counts the same as an undiscovered one and also leads to the buildings.
  const bool roomDiscovered = lastRoom && lastRoom->IsDiscovered();
  if (roomDiscovered) {
    const auto* room = dynamic_cast<const Room*>(lastRoom);
    if (room && !room->IsComplete()) return lastRoom;
  } else {
    // The base's next room is still in the dark: its buildings come first.
    return world->GetFillableBarrackOrFarm();
  }
  // Just the one outpost returned here is considered. If it is still undiscovered the portal comes
  // next, without a search for another outpost.
  if (Unit* outpost = world->GetClosestAvailableOutpost(PositionXZ()); outpost && outpost->IsDiscovered())
    return outpost;
  return world->OutPortal.Get();
}

void Player::Assist(std::optional<float> forcedDelay) {
  if (Unit* target = AssistTarget()) AssistTo(*target, forcedDelay);
}

void Player::AssistTo(Unit& target, std::optional<float> forcedDelay) {
  IPlayerLinks& links = Links();
  auto* structure = dynamic_cast<Structure*>(&target);
  float delay = kAssistOnboardingDelay;
  // Until MoreToUpgrade is complete each assist waits the onboarding delay. The first one after
  // that completes LastAssist and still waits as long; from the next one on, the structure's own
  // way time counts, or kWayTimeStep for a target that isn't a structure.
  if (links.IsOnboardingComplete(Onboarding::MoreToUpgrade)) {
    if (!links.IsOnboardingComplete(Onboarding::LastAssist))
      links.CompleteOnboarding(Onboarding::LastAssist);
    else
      delay = static_cast<float>(structure ? structure->WayTime() : kWayTimeStep);
  }
  // A forced delay replaces the chosen one but obeys the same maximum. A negative one is raised to
  // 0 when the call is scheduled.
  delay = std::min(forcedDelay.value_or(delay), kAssistMaxDelay);
  // One assist can be pending at a time, so a newer call takes the place of the one still waiting.
  assistDelay_.Kill();
  // Both ends are held by handle: a hero or a structure that leaves during the wait is not
  // pointed at, and a pooled structure handed out again is a different target.
  const engine::Handle<Player> self(this);
  const engine::Handle<Unit> to(&target);
  assistDelay_ = GetScene().Tweens().DelayedCall(std::max(delay, 0.0f), [self, to] {
    Player* hero = self.Get();
    Unit* unit = to.Get();
    if (!hero || !unit) return;
    // Raised when the waypoint is really shown and not when the wait begins, so an assist called
    // off in time doesn't lengthen the next wait for this structure.
    if (auto* s = dynamic_cast<Structure*>(unit)) s->IncreaseWayTime(kWayTimeStep);
    hero->TerrainWaypointTo(unit);
  });
}

void Player::StopAssists() {
  // Both steps are needed: hiding alone would let a pending call bring the waypoint back later.
  assistDelay_.Kill();
  TerrainWaypointTo(nullptr);
}

bool Player::AssistPending() const { return assistDelay_.IsActive(); }

void Player::TerrainWaypointTo(Unit* target) {
  TerrainWaypoint* waypoint = terrainWaypoint.Get();
  if (!waypoint) return;
  if (target)
    waypoint->SetTarget(&target->Owner());
  else
    waypoint->Hide();
}

// ---- enemy damage ----

void Player::SegmentEnemyDamage(float value) {
  if (LevelManager::CinematicLevel || !playerData_) return;
  // The sum is what gets clamped, so nothing builds up past the bounds: at 0.5 a further -0.1
  // changes nothing, and a later +0.1 gives 0.6 at once.
  playerData_->segmentEnemyDamage = std::clamp(playerData_->segmentEnemyDamage + value, kSegmentMin, kSegmentMax);
}

float Player::SegmentEnemyDamageValue() const {
  // 1.0 is the neutral value. It keeps cinematic levels independent of what the record has
  // gathered.
  if (LevelManager::CinematicLevel || !playerData_) return 1.0f;
  return playerData_->segmentEnemyDamage;
}

bool Player::CanEvolve() {
  // Compares enum values, so it relies on ToolType running from the weakest tool to the strongest.
  return static_cast<int>(CurrentSavedToolType()) < static_cast<int>(MaxToolTypeUnlocked());
}

// ---- bars ----

glm::vec4 Player::GetProgressBarColor() const {
  const VisualData* visual = Visual();
  return visual ? visual->genericProgressColor : glm::vec4(1.0f);
}

glm::vec4 Player::GetProgressBarFullColor() const {
  const VisualData* visual = Visual();
  if (!visual) return glm::vec4(1.0f);
  return LevelManager::CinematicLevel ? visual->genericProgressColor : visual->genericFullProgressColor;
}

void Player::PunchFull() {
  OnPunchScaleProgressBar(0.1f, 0.5f, -1);
  SetFullLabel(true);
}

void Player::PunchProgressBar() {
  if (HasReachedToolCapacity() && IsToolAtMaxLevel())
    OnPunchScaleProgressBar(0.1f, 0.5f, LevelManager::CinematicLevel ? 1 : -1);
  else
    OnPunchScaleProgressBar(0.1f, 0.25f, 1);
}

void Player::RefreshProgressBar() {
  // The bar is frozen during an evolution. CompleteEvolution therefore has to clear the flag
  // before it refreshes the bar.
  if (evolving) return;
  Evolver::RefreshProgressBar();
  PunchProgressBar();
}

void Player::RefreshProgressBarNow() {
  if (evolving) return;
  Evolver::RefreshProgressBarNow();
  PunchProgressBar();
}

// ---- harvesting ----

bool Player::ShouldSkipInteraction(const Unit* unit) const {
  // Const in form, but a refusal has visible effects: the node shakes and the bar punches. Ask
  // only when an interaction is about to start. A null unit, a unit of another type or a load with
  // room left is not skipped.
  if (!unit || unit->GetUnitType() != UnitType::Resource || !IsCapacityFull()) return false;
  if (UnitModel* model = unit->Model())
    if (model->shakeAnimator) model->shakeAnimator->RepellShake(Position());
  const_cast<Player*>(this)->PunchFull();
  return true;
}

bool Player::CullPositiveTransition(bool animate, Unit* unit) {
  // The base alone decides. The punches are added for animated calls, so a check made without
  // animation stays silent.
  const bool refused = Evolver::CullPositiveTransition(animate, unit);
  if (refused && animate) {
    PunchFull();
    Links().PunchFillableWaypoints(true);
  }
  return refused;
}

void Player::OnToolAnimation(Unit& unit) {
  Tool* t = tool.Get();
  if (!t) return;
  const UnitType type = unit.GetUnitType();
  // A node the tool is too weak for gets the deploy motion, which never hits.
  if ((type == UnitType::Resource || type == UnitType::Effigy) && !CanDominate(unit)) {
    t->PlayAnimation(InteractionType::Deploy);
    return;
  }
  const auto& motions = GameDataExtensions::Data().playerToolType2InteractionTypeDic;
  // A unit type missing from the table gets the Attack motion.
  const auto found = motions.find(type);
  t->PlayAnimation(found != motions.end() ? found->second : InteractionType::Attack);
}

int Player::OnHit(Unit& target) {
  // Reported for each hit before the base handles it, whatever result the base then returns.
  Links().OnHitProgress();
  return Evolver::OnHit(target);
}

void Player::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  // The sender may leave during the transaction: only its kind is read, before anything else.
  const bool fromWorker = otherTransactor && otherTransactor->GetUnitType() == UnitType::Minion;
  // Taken before the base call, because the transaction itself may change whether the hero lives.
  const bool alive = IsAlive;
  Evolver::OnTransaction(otherTransactor, amount, transactional, rv);
  // Spending gives an amount below zero, and neither that nor an empty transaction counts as
  // collecting.
  if (!alive || amount <= 0) return;
  if (fromWorker) Links().OnCollectFromWorkerProgress();
  PlaySfxGroup(SFXGROUP::ResourceCollect);
}

void Player::OnRiseSfx() {
  const float ratio = CarryPercentage();
  // The pitch climbs with the load: 0.75 when empty, 0.925 when half full, 1.10 when full. An
  // overfull load stays at 1.10, and a negative ratio is treated as empty.
  const float pitch = ratio < 0.0f ? 0.75f : 0.75f + 0.35f * std::clamp(ratio, 0.0f, 1.0f);
  AudioManagerExtensions::PlayOneShot(SFX::PickableCollect, std::nullopt, pitch);
}

void Player::PlaySfx(SFX key, std::optional<float> volume) { AudioManagerExtensions::PlayOneShot(key, volume); }

void Player::PlaySfxGroup(SFXGROUP group, std::optional<float> volume) {
  AudioManagerExtensions::PlayOneShotRandom(group, volume);
}

void Player::OnHapticEffects() {
  if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.characterGetHitVib);
}

void Player::OnCapacityFull() {
  rereadSensor_ = true;
  if (Tool* t = tool.Get()) t->Animate(true);
  IPlayerLinks& links = Links();
  // The first full load completes Harvest and, if still open, leads on to the Deploy onboarding.
  // Full loads after that go straight to the ordinary guidance.
  if (links.IsOnboardingComplete(Onboarding::Harvest)) {
    Assist();
    return;
  }
  links.CompleteOnboarding(Onboarding::Harvest);
  if (!links.IsOnboardingComplete(Onboarding::Deploy)) {
    // Held as the onboarding's delayer, so the onboarding can call it off.
    const engine::Handle<Player> self(this);
    IStructureLinks::Get().SetOnboardingDelayer(GetScene().Tweens().DelayedCall(1.3f, [self] {
      if (self.Get()) House::OnboardFirstDeploy();
    }));
  }
}

void Player::OnCapacityEmpty() {
  Evolver::OnCapacityEmpty();
  // With room in the load again, nodes that were refused can be harvested, so the sensor has to
  // choose anew even if the hero stands still.
  rereadSensor_ = true;
}

void Player::OnDeploy() {
  Evolver::OnDeploy();
  // Carrying less, the hero is on its way: the guidance has done its work.
  StopAssists();
}

// ---- evolution ceremony ----

double Player::Now() const { return GetTime().UnscaledTotalTime(); }

SFX Player::EvolveSound(ToolType toolType) {
  // Six numbered sounds: a Powerful tool (far above the age) or a tool below the age's first one
  // (a hero arriving with an older tool) reads the nearest of them.
  constexpr int kSounds = static_cast<int>(SFX::Evolve6) - static_cast<int>(SFX::Evolve1) + 1;
  // Counted from the first tool of the age: if that has value 6, a tool of value 8 has index 2 and
  // plays the third sound, while index 9 is cut to 5, the last one.
  const int index = static_cast<int>(toolType) - static_cast<int>(IWorldLinks::Get().MinToolOfWorld());
  return static_cast<SFX>(static_cast<int>(SFX::Evolve1) + std::clamp(index, 0, kSounds - 1));
}

void Player::CancelEvolveAnimation() {
  // Runs at the start of each evolution as well as at death, so each step has to cope with nothing
  // being in progress.
  evolutionDelay_.Kill();
  if (engine::ParticleSystem* immerse = immersePs.Get()) immerse->Stop(true);
  KillEmission();
  if (engine::AudioSource* drum = drumSource_.Get()) drum->Stop();
  drumSource_.Reset();
  // A ceremony called off never reaches its end, which is what lets the bars refresh again.
  evolving = false;
}

void Player::CheckUniqueUpgrade() {
  if (!playerData_) return;
  const ToolType type = GetToolType();
  // Tools beyond Tool25 are left out. Since maxTool only rises here, losing a tool and winning it
  // back is not reported a second time.
  if (static_cast<int>(type) > static_cast<int>(ToolType::Tool25) ||
      static_cast<int>(type) <= static_cast<int>(playerData_->maxTool))
    return;
  playerData_->maxTool = type;
  if (AnalyticsManager* analytics = AnalyticsManager::THIS) analytics->PlayerToolUpgraded(type);
}

void Player::PlayUpDown(bool up) {
  // The time is stamped by CompleteEvolution whether or not an arrow was shown. A quick series of
  // tool changes thus keeps pushing the interval forward and shows no further arrow until there is
  // a pause longer than kUpDownInterval.
  if (lastUpDown_ >= 0.0 && Now() - lastUpDown_ <= kUpDownInterval) return;
  engine::ParticleSystem* other = (up ? psDOWN : psUP).Get();
  // The opposite arrow is wiped at once, so that up and down are not seen together.
  if (other) other->Clear();
  if (engine::ParticleSystem* arrow = (up ? psUP : psDOWN).Get()) arrow->Play();
}

void Player::OnEvolutionComplete(bool evolved) {
  // A lost tool is completed at once, while a gained one first charges for the length of the
  // immerse effect and then goes through RevealEvolution. Cancelling first lets a new change
  // replace a charge in progress, and evolving is set afterwards because the cancel clears it.
  CancelEvolveAnimation();
  evolving = true;
  if (!evolved) {
    if (engine::ParticleSystem* down = devolvePs.Get()) down->Play();
    if (engine::ParticleSystem* up = evolvePs.Get()) up->Stop(true);
    PlayUpDown(false);
    CompleteEvolution(false);
    return;
  }
  // Filled directly, since the refresh methods return early while evolving is set.
  OnProgressChanged(1.0f);
  // Recorded before the charge, so a tool still counts when death cuts its ceremony short.
  CheckUniqueUpgrade();
  engine::ParticleSystem* immerse = immersePs.Get();
  // The charge lasts as long as the particle recipe says, so changing the effect also changes how
  // long the reveal is held back.
  const float duration = immerse && immerse->Recipe() ? immerse->Recipe()->duration : kDefaultImmerseDuration;
  if (immerse) immerse->Play();
  if (const VisualData* visual = Visual()) AnimateUnitModelEmission(visual->immerseEmissionColor, duration);
  const engine::Handle<Player> self(this);
  AudioManagerExtensions::GetAudioSource(SFX::EvolveBegin, [self](engine::AudioSource& source) {
    Player* hero = self.Get();
    // The source may be handed over after the ceremony has ended or been called off, and then the
    // drum must not start.
    if (!hero || !hero->evolving) return;
    hero->drumSource_ = &source;
    source.Play();
  });
  PlaySfx(SFX::EvolvePreBegin);
  evolutionDelay_ = GetScene()
                        .Tweens()
                        .Value<float>(0.0f, 1.0f, duration,
                                      [self](float e) {
                                        Player* hero = self.Get();
                                        if (!hero) return;
                                        if (CameraManager* camera = CameraManager::THIS)
                                          if (Shaker* shaker = camera->camShaker.Get()) {
                                            engine::Random& random = hero->GetScene().CosmeticRandom();
                                            glm::vec3 p;
                                            // Points are drawn from a cube until one lies inside
                                            // the unit sphere, which gives all directions the same
                                            // chance. The sphere fills about 52% of the cube, so
                                            // two tries are usual.
                                            do {
                                              p = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                                   random.Range(-1.0f, 1.0f)};
                                            } while (glm::dot(p, p) > 1.0f);
                                            // The shake grows with the charge: its length is at
                                            // most 0.15 times e, so it begins at nothing and peaks
                                            // just before the reveal.
                                            shaker->ManuelShake(p * 0.15f * e);
                                          }
                                        if (engine::ParticleSystem* charge = hero->immersePs.Get())
                                          if (engine::GameObject* model = hero->UnitModelObject.Get()) {
                                            // Copied on each tick because the hero can keep
                                            // walking during the charge.
                                            charge->GetTransform().SetPosition(model->GetTransform().Position());
                                            charge->GetTransform().SetRotation(model->GetTransform().Rotation());
                                          }
                                      })
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([self] {
                          if (Player* hero = self.Get()) hero->RevealEvolution();
                        });
}

void Player::RevealEvolution() {
  if (engine::ParticleSystem* up = evolvePs.Get()) up->Play();
  if (engine::ParticleSystem* down = devolvePs.Get()) down->Stop(true);
  if (engine::ParticleSystem* immerse = immersePs.Get()) immerse->Stop(true);
  // Only the handle is let go, so the drum plays to its end. CancelEvolveAnimation, in contrast,
  // stops the sound.
  drumSource_.Reset();
  const ToolType type = GetToolType();
  PlaySfx(SFX::Evolve);
  PlaySfx(EvolveSound(type));
  // The last tool of the age gets a higher drum than the others.
  AudioManagerExtensions::PlayOneShot(SFX::EvolveDrum, std::nullopt,
                                      type == IWorldLinks::Get().MaxToolOfWorld() ? 1.15f : 1.0f);
  if (engine::ParticleSystem* ring = ps.Get()) ring->Play();
  // Has to come before CompleteEvolution, which stamps the present time; after it, the interval
  // test would suppress the arrow.
  PlayUpDown(true);
  if (CameraManager* camera = CameraManager::THIS)
    if (Shaker* shaker = camera->camShaker.Get()) shaker->Shake(glm::vec3(0.0f, -0.5f, 0.0f), 0.5f, false);
  Links().OnEvolveProgress();
  CompleteEvolution(true);
  IPlayerLinks& links = Links();
  if (type == ToolType::Tool2 && !links.IsOnboardingComplete(Onboarding::NewResource)) {
    // The call captures nothing and asks the world again when it fires, so a node or world that
    // went away in the meantime isn't touched.
    GetScene().Tweens().DelayedCall(0.75f, [] {
      World* world = World::THIS;
      if (Unit* node = world ? world->GetFirstResource(ResourceType::Resource2) : nullptr)
        node->OnboardToThis(Onboarding::NewResource, nullptr);
    });
  }
}

void Player::CompleteEvolution(bool evolved) {
  Evolver::OnEvolutionComplete(evolved);
  lastUpDown_ = Now();
  // What the new tool can or cannot harvest is chosen again (a fight goes on).
  if (const Unit* current = CurrentInteractedUnit.Get(); current && current->GetUnitType() != UnitType::Enemy) {
    DispatchCurrentUnit();
    rereadSensor_ = true;
  }
  if (World* world = World::THIS) world->OnSkillUpdateRooms();
  Links().UpdateEvolveHint();
  // Cleared before the lines below rebuild the model and the bars, as RefreshProgressBar would
  // otherwise do nothing.
  evolving = false;
  OnSpawnModel(true);
  OnZeroWidthProgressBar();
  // The level shown is the tool's value plus one, so value 0 reads as level 1.
  SetLevel(static_cast<int>(GetToolType()) + 1, true);
  RefreshProgressBar();
}

// ---- special forms ----

void Player::StartSpecialForm() {
  // SetData calls this on each spawn, so a form found in the record resumes with the seconds it
  // has left. An old countdown is ended even if no form is active now.
  specialCountdown_.Kill();
  if (!playerData_ || !playerData_->InSpecialForm()) return;
  const engine::Handle<Player> self(this);
  if (playerData_->InFeverForm()) {
    OnHitRateParameterChanged();
    // A flame already attached or still loading is given back before another is requested, or the
    // first would be lost when its handle is overwritten.
    RefundSpecialParticle();
    if (AssetManager* assets = AssetManager::THIS) {
      specialParticleType_ = SpecialType::Fever;
      specialParticleRequest_ = assets->RequestRvParticle(SpecialType::Fever, [self](engine::GameObject* flame) {
        Player* hero = self.Get();
        if (!flame) return;
        // The hero can be gone by the time the flame has loaded; with nobody to carry it, it is
        // handed back at once.
        if (!hero) {
          if (AssetManager* a = AssetManager::THIS) a->RefundSpecialParticle(SpecialType::Fever, *flame);
          return;
        }
        // From here on the flame is held through specialParticle_, and there is no longer a
        // request to call off.
        hero->specialParticleRequest_.Reset();
        hero->specialParticle_ = flame->GetHandle();
        // The parent is set first because the position and angles that follow are relative to it.
        flame->GetTransform().SetParent(&hero->GetTransform(), false);
        flame->GetTransform().SetLocalPosition({0.0f, 0.75f, 0.0f});
        flame->GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        flame->SetActive(true);
        if (engine::ParticleSystem* system = flame->GetComponentInChildren<engine::ParticleSystem>()) system->Play();
        AudioManagerExtensions::PlayOneShot(SFX::FeverFlame);
      });
    }
  }
  const int seconds = std::max(0, playerData_->SpecialTime());
  // Start value and duration are the same number, so the value falls by one per second: 30 reaches
  // 0 after 30 seconds.
  specialCountdown_ = GetScene()
                          .Tweens()
                          .Value<float>(static_cast<float>(seconds), 0.0f, static_cast<float>(std::max(seconds, 0)),
                                        [self](float v) {
                                          Player* hero = self.Get();
                                          if (!hero || !hero->playerData_) return;
                                          // Rounded up, so 29.2 still reads 30 and 0 appears only
                                          // at the very end. Comparing with the record keeps the
                                          // writes to one per whole second.
                                          const int left = static_cast<int>(std::ceil(v));
                                          if (left == hero->playerData_->SpecialTime()) return;
                                          hero->playerData_->SetSpecialTime(left);
                                          const VisualData* visual = Visual();
                                          hero->SetTimeLabel(std::to_string(left) + (visual ? visual->timeInser : ""));
                                        })
                          .SetEase(engine::Ease::Linear)
                          .OnComplete([self] {
                            if (Player* hero = self.Get()) hero->StopSpecialStuff();
                          });
  // The ticks skip a number equal to the one in the record, so the starting number would not be
  // shown unless it were written here.
  if (const VisualData* visual = Visual()) SetTimeLabel(std::to_string(seconds) + visual->timeInser);
}

void Player::StopSpecialStuff() {
  specialCountdown_.Kill();
  RefundSpecialParticle();
  if (!playerData_) return;
  // Read before the form is left, since the record is the one place that says which form is
  // ending.
  const SpecialType type = playerData_->GetSpecialType();
  // Left before the tool or the hit rate is worked out again, so that both follow the rules of a
  // hero without a form.
  playerData_->GoOutSpecialForm();
  if (type == SpecialType::Powerful) {
    EvolveTo(ToolUpLimit(), false);
  } else if (type == SpecialType::Fever) {
    OnHitRateParameterChanged();
    AudioManagerExtensions::PlayOneShot(SFX::FeverFlameEnd);
  }
  SetTimeLabel("");
}

void Player::RefundSpecialParticle() {
  // This calls off a flame that is still loading; one that has already arrived is returned below.
  specialParticleRequest_();
  engine::GameObject* flame = specialParticle_.Get();
  specialParticle_.Reset();
  if (flame)
    if (AssetManager* assets = AssetManager::THIS) assets->RefundSpecialParticle(specialParticleType_, *flame);
}

void Player::FeverMode() {
  // The running form is ended first. Otherwise its type would be overwritten in the record, and a
  // Powerful tool would not be taken back.
  StopSpecialStuff();
  ParticleManagerExtensions::Play(Particle::MagicPillarBlastGreen, Position());
  ParticleManagerExtensions::Play(Particle::FeverMode, Position());
  if (playerData_) playerData_->GoInSpecialForm(SpecialType::Fever, kSpecialFormSeconds);
  if (Tool* t = tool.Get()) t->Animate(true);
  if (CameraManager* camera = CameraManager::THIS)
    if (Shaker* shaker = camera->camShaker.Get()) shaker->Shake(glm::vec3(0.0f, 0.0f, 3.5f), 0.35f, false);
  StartSpecialForm();
}

void Player::SpecialFormPowerful(ToolType toolType) {
  StopSpecialStuff();
  if (!playerData_) return;
  // Raises a small load to kPowerfulCarry and keeps a larger one.
  playerData_->current = std::max(playerData_->current, kPowerfulCarry);
  // In the form before the tool changes: its capacity, limits and sound are the form's.
  playerData_->GoInSpecialForm(SpecialType::Powerful, kSpecialFormSeconds);
  EvolveTo(toolType, true);
  ParticleManagerExtensions::Play(Particle::MagicPillarBlastGreen, Position());
  StopAssists();
  StartSpecialForm();
  RefreshProgressBar();
}

// ---- immediate evolutions ----

void Player::InstantEvolve(bool stopSpecialStuff) {
  if (stopSpecialStuff) StopSpecialStuff();
  if (!playerData_) return;
  // Read after the form has been stopped, so the larger capacity of a Powerful form doesn't end up
  // in the load.
  playerData_->current = CumulativeCapacity();
  EvolveTo(ToolUpLimit(), true);
  ParticleManagerExtensions::Play(Particle::MagicPillarBlastGreen, Position());
  RefreshProgressBar();
  // The load was written directly and not harvested, so the reaction to a full load is triggered
  // by hand: sensor, onboarding and guidance.
  OnCapacityFull();
}

void Player::CorrectToolLevel(bool evolve) {
  if (evolve) {
    // A fever goes on through the evolution, while a Powerful form is ended by it.
    InstantEvolve(!(playerData_ && playerData_->InFeverForm()));
    return;
  }
  CheckHasReachedToolCapacity();
  RefreshProgressBarNow();
}

void Player::EdgeFill() {
  StopSpecialStuff();
  if (!playerData_) return;
  const int below = static_cast<int>(ToolUpLimit()) - 1;
  // Below the first tool there is no capacity to stop short of: the load is empty, never negative.
  const int capacity = below < 0 ? 0 : CumulativeCapacityInWorld(static_cast<ToolType>(below));
  // One unit short of the capacity of the tool below the limit: a capacity of 50 gives a load of
  // 49, and one more unit reaches it.
  playerData_->current = std::max(0, capacity - 1);
  RefreshProgressBar();
}

void Player::LightSaberEvolve() {
  if (!playerData_) return;
  playerData_->current = GameDataExtensions::ToolBaseData(ToolType::ToolSaber).baseCapacity;
  EvolveImmediate(ToolType::ToolSaber);
  RefreshProgressBar();
  StopAssists();
}

void Player::Deflect(bool left) {
  if (Tool* t = tool.Get()) t->Deflect(glm::vec3(0.0f), left);
}

// ---- portal tool ----

void Player::CancelAsyncPortalToolSpawn() { portalToolRequest_(); }

void Player::DespawnPortalTool() {
  CancelAsyncPortalToolSpawn();
  engine::GameObject* hidden = portalTool_.Get();
  portalTool_.Reset();
  if (!hidden) return;
  // The pool can hand this model out again as an ordinary tool, which the game camera wouldn't
  // show if it kept the portal layer.
  SetLayerRecursively(*hidden, LayerIndex(Layer::Player));
  PoolManager::Despawn(portalToolKey_, *hidden);
}

void Player::SpawnPortalTool() {
  DespawnPortalTool();
  if (LevelManager::CinematicLevel) return;
  // One tool past the best of this age, but no further than Tool25: an age that already ends there
  // shows Tool25 again.
  const int next = std::min(static_cast<int>(IWorldLinks::Get().MaxToolOfWorld()) + 1, static_cast<int>(ToolType::Tool25));
  const std::optional<Pool> key = PoolManagerExtensions::Parse2PoolKey(static_cast<ToolType>(next));
  if (!key || !PoolManager::CanProduce(*key)) return;
  // Kept because the model has to go back to the pool under the key it was taken with.
  portalToolKey_ = *key;
  const engine::Handle<Player> self(this);
  portalToolRequest_ = PoolManager::SpawnAsync(*key, &Owner(), [self, key = *key](engine::GameObject* model) {
    Player* hero = self.Get();
    if (!model) return;
    if (!hero) {
      PoolManager::Despawn(key, *model);
      return;
    }
    hero->portalToolRequest_.Reset();
    hero->portalTool_ = model->GetHandle();
    // Only what looks through a portal draws this layer: the game camera never shows it.
    SetLayerRecursively(*model, LayerIndex(Layer::InsidePortal));
    if (Tool* t = hero->tool.Get()) t->SetHiddenModel(*model);
  });
}

// ---- arrival ----

void Player::TeleportSequence() {
  // The sequence: hide and stop the hero, let it grow after a delay, pan the camera to the exit,
  // play the replay there, then return control through EndArrival. Each run takes a new number,
  // and callbacks holding an older one do nothing.
  const std::uint64_t arrival = ++arrivals_;
  joystickEnabled = false;
  // While this is set, both ShouldSkip methods refuse new bars. It comes before the despawns so
  // that no bar can return in between.
  insidePortal = true;
  OnDespawnProgressBar();
  OnDespawnLevelBar();
  engine::TweenManager& tweens = GetScene().Tweens();
  World* world = World::THIS;
  if (engine::ParticleSystem* light = world ? world->portalLightPs.Get() : nullptr) {
    light->GetTransform().SetPosition(Position());
    light->Play();
  }
  tweens.DelayedCall(0.15f, [] { AudioManagerExtensions::PlayOneShot(SFX::TeleportStart); }, true);
  // A tween still working on the transform could write the scale again after it is set to zero
  // here.
  tweens.Kill(&GetTransform());
  GetTransform().SetLocalScale(glm::vec3(0.0f));
  StopRigidbody();

  const engine::Handle<Player> self(this);
  arrivalReplay_.Reset();
  if (engine::Transform* portal = ExitPortalTransform(); portal && PoolManager::CanProduce(Pool::MiniKidnapSequence)) {
    const glm::vec3 at = portal->Position() + glm::vec3(0.0f, 0.0f, -1.5f);
    // Requested now so that it can load while the hero is hidden and the camera pans.
    // PlayArrivalReplay waits briefly for it if it is late.
    PoolManager::SpawnAsync(Pool::MiniKidnapSequence, nullptr, [self, arrival, at](engine::GameObject* replay) {
      Player* hero = self.Get();
      if (!replay) return;
      // A replay loaded for an arrival that has since been replaced goes back to the pool unused.
      if (!hero || hero->arrivals_ != arrival) {
        PoolManager::Despawn(Pool::MiniKidnapSequence, *replay);
        return;
      }
      replay->GetTransform().SetPosition(at);
      replay->SetActive(true);
      hero->arrivalReplay_ = replay->GetHandle();
    });
  }

  arrivalTween_.Kill();
  // The rest of the sequence hangs on OnStart, where the hero still has scale 0: its bars and body
  // are back before it grows to full size.
  arrivalTween_ =
      tweens.Scale(GetTransform(), 1.0f, 0.25f)
          .SetEase(engine::Ease::OutBack)
          .SetDelay(kArrivalGrowDelay)
          .SetUnscaled()
          .OnStart([self, arrival] {
            Player* hero = self.Get();
            if (!hero || hero->arrivals_ != arrival) return;
            hero->insidePortal = false;
            // Both bars: the badge of the hero's tool rides on the load bar.
            hero->SpawnBars(true);
            hero->OnZeroWidthProgressBar();
            hero->RefreshProgressBar();
            hero->StartRigidbody();
            World* w = World::THIS;
            if (LevelManagerBase::CurrentLevelIndex() > 1)
              if (engine::ParticleSystem* confetti = w ? w->confettiPS.Get() : nullptr) {
                confetti->GetTransform().SetPosition(hero->Position());
                confetti->Play();
              }
            if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.characterGetHitVib);
            AudioManagerExtensions::PlayOneShot(SFX::TeleportEnd);
            if (CameraManager* camera = CameraManager::THIS)
              if (Shaker* shaker = camera->camShaker.Get()) shaker->Shake(glm::vec3(0.0f, -0.6f, 0.0f), 0.7f, false);
            IPlayerLinks& links = Links();
            // Read before the next line completes Princess, so the objective waits for a tap on
            // the first arrival and not on later ones.
            const bool waitForTap = !links.IsOnboardingComplete(Onboarding::Princess);
            links.CompleteOnboarding(Onboarding::Princess);
            links.BeginObjective(waitForTap);
            engine::Transform* portal = ExitPortalTransform();
            Follower* follower = CameraManager::THIS ? CameraManager::THIS->camFollower.Get() : nullptr;
            if (!portal || !follower) {
              // Nothing to show: the objective and the joystick at once.
              links.ShowObjective(waitForTap);
              hero->EndArrival(arrival);
              return;
            }
            // Whatever becomes of the pan or the replay, the hero is handed back in the end.
            hero->GetScene().Tweens().DelayedCall(
                2.25f + 0.5f + kArrivalReplayWait + 1.0f, [self, arrival] {
                  // Does nothing if the replay has ended the arrival already, because EndArrival
                  // ignores a second call.
                  if (Player* h = self.Get()) h->EndArrival(arrival);
                },
                true);
            const engine::Handle<engine::GameObject> portalHandle(&portal->Owner());
            follower->Pan2Target(
                *portal, nullptr, 2.0f, 0.25f,
                [self, arrival, portalHandle, waitForTap] {
                  Player* h = self.Get();
                  if (!h || h->arrivals_ != arrival) return;
                  if (CameraManager::THIS)
                    if (Follower* f = CameraManager::THIS->camFollower.Get()) f->StopPan();
                  h->StartRoutine(h->PlayArrivalReplay(arrival, portalHandle, waitForTap));
                },
                nullptr);
          });
}

engine::Routine Player::PlayArrivalReplay(std::uint64_t arrival, engine::Handle<engine::GameObject> portal,
                                          bool waitForTap) {
  // A replay that loads late is waited for a little, then left out.
  float waited = 0.0f;
  // Ends as soon as the replay is there, the time is up or the pool cannot produce one. The time
  // is unscaled, so slow motion doesn't lengthen the wait.
  while (!arrivalReplay_.Get() && waited < kArrivalReplayWait && PoolManager::CanProduce(Pool::MiniKidnapSequence)) {
    co_await engine::NextFrame{};
    waited += GetTime().UnscaledDeltaTime();
  }
  // A spawn during the wait has raised the number and now owns the joystick, so this routine ends
  // without touching anything.
  if (arrivals_ != arrival) co_return;
  engine::GameObject* replay = arrivalReplay_.Get();
  IArrivalReplay* jump = replay ? replay->GetComponent<IArrivalReplay>() : nullptr;
  engine::GameObject* exit = portal.Get();
  // Without a replay or an exit there is no jump whose callback could finish the arrival, so the
  // objective and the hand-back happen here.
  if (!jump || !exit) {
    Links().ShowObjective(waitForTap);
    EndArrival(arrival);
    co_return;
  }
  const engine::Handle<Player> self(this);
  jump->Jump(exit->GetTransform().Position() + glm::vec3(0.0f, 2.5f, -0.5f), 0.5f, [self, arrival, waitForTap] {
    Player* hero = self.Get();
    if (!hero || hero->arrivals_ != arrival) return;
    Links().ShowObjective(waitForTap);
    hero->EndArrival(arrival);
  });
}

void Player::EndArrival(std::uint64_t arrival) {
  // Several paths lead here, and the first to come does the work. An outdated number, or a hero
  // that already has its joystick and is out of the portal, makes the call return.
  if (arrival != arrivals_ || (joystickEnabled && !insidePortal)) return;
  insidePortal = false;
  joystickEnabled = true;
  arrivalReplay_.Reset();
  // The camera follows the hero again at full speed, wherever the pan was left.
  if (CameraManager* camera = CameraManager::THIS)
    if (Follower* follower = camera->camFollower.Get()) follower->OnKill();
  // OnDeath stops the body, and the late timer must not start it again for a dead hero.
  if (!Moving() && IsAlive) StartRigidbody();
  // insidePortal must be false by now, or the new bars would be refused.
  if (!ProgressBar()) SpawnBars(true);
}

bool Player::ShouldSkipProgressbarSpawn() const { return insidePortal || Evolver::ShouldSkipProgressbarSpawn(); }

bool Player::ShouldSkipLevelBarSpawn() const { return insidePortal || Evolver::ShouldSkipLevelBarSpawn(); }

// ---- death and respawn ----

void Player::PlaceForRespawnWithoutRoom() {
  const World* world = World::THIS;
  // Nothing changes when the world has rooms or there is no record. A missing world counts as one
  // without rooms.
  if (!playerData_ || (world && !world->rooms.empty())) return;
  playerData_->position = GameDataExtensions::Data().saberPlayerData.position;
}

void Player::OnDeath(Unit* killedBy) {
  // Comes first, because a charge left running would complete an evolution on a dead hero.
  CancelEvolveAnimation();
  Links().OnHeroDied(*this);
  for (const auto& element : activeElements)
    if (engine::GameObject* object = element.Get()) object->SetActive(false);
  const engine::Handle<Player> self(this);
  Evolver::OnDeath(killedBy);
  // The base's handling of the death may destroy this object, and then no member may be touched.
  if (!self.Get()) return;
  PlaySfx(SFX::PlayerDeath);
  if (!LevelManager::CinematicLevel)
    ICharacterLinks::Get().BurstValuelessFragments(Position() + glm::vec3(0.0f, 0.5f, 0.0f), kDeathFragments,
                                                   kDeathFragmentPower);
  Links().RequestInterstitial("level_fail");
  if (const VisualData* visual = Visual())
    Links().Toast(LocalizationLanguage::THIS().GetText(killedBy ? visual->diedToEnemiesMessage
                                                                : visual->diedToZoneMessage));
  // Five deaths to enemies bring a value of 1.0 down to the floor of 0.5.
  if (killedBy) SegmentEnemyDamage(-0.1f);
  if (playerData_) {
    // Raised first, so the count reported on the next line includes this death.
    ++playerData_->deathNum;
    Links().OnDeathStats(SavedLevel(), playerData_->deathNum, playerData_->current);
  }
  OnDespawnModel();
  RefundSpecialParticle();
  StopZoneDamage();
  StopRigidbody();
  // Has to precede the respawn, so that the record already holds the new place when the hero
  // returns.
  PlaceForRespawnWithoutRoom();
  World::RespawnPlayer(kRespawnDelay);
}

// ---- spawn ----

void Player::SetData(std::shared_ptr<UnitData> data) {
  // Null for a record of another type; the stats then come from unbound_ and methods that need the
  // record return early.
  playerData_ = dynamic_cast<PlayerData*>(data.get());
  // The owner follows the record; it is rebuilt in place, so whoever holds it keeps a valid one.
  user_.emplace(playerData_ ? *playerData_ : unbound_);
  const engine::Handle<Player> self(this);
  // Building the user anew discarded its callback, so it is attached again on each bind.
  user_->onBuffParametersChanged = [self](const std::vector<IUser::BuffPair>& pairs) {
    if (Player* p = self.Get()) p->OnBuffParametersChanged(pairs);
  };
  // Comes after playerData_ and user_ are set, so stats read during the base call already belong
  // to the new record. The data parameter must not be used after the move.
  Evolver::SetData(std::move(data));
  // A record without hit points (a fresh one, or the one the hero died with) starts full, and one
  // with more than the hero can have (an authored default, a buff since lost) is cut to full: hit
  // points above the maximum would make the darkness harmless for minutes.
  if (playerData_ && (playerData_->hp <= 0.0f || playerData_->hp > MaxHealth())) ReplenishHealth();
  // Likewise a load above what the tool holds (an age's last load carried through the portal into
  // an age whose first tool holds less) is cut to the capacity; only a special form holds more.
  if (playerData_ && !InSpecialForm() && playerData_->current > CumulativeCapacity())
    playerData_->current = std::max(CumulativeCapacity(), 0);
  for (const auto& element : activeElements)
    if (engine::GameObject* object = element.Get()) object->SetActive(true);
  if (RadialMask* mask = radialMask.Get()) mask->Register();
  ConnectZoneChecker();
  if (ZoneChecker* checker = zoneChecker.Get()) checker->Clear();
  StartRigidbody();
  // No animation on a spawn: the light has its proper radius at once, and so has the collider.
  UpdateVisionElements(false);
  Links().OnHeroSpawned(*this);
  UpdateKeyDisplay();
  RefreshProgressBar();
  PunchLevelBar(0.1f);
  StopAssists();
  StartSpecialForm();
  SpawnPortalTool();
  Links().UpdateEvolveHint();
  if (playerData_ && !LevelManager::CinematicLevel && playerData_->lastSpawnedAge < SavedLevel()) {
    // Written before the sequence starts, so it plays once per age: with saved level 3 and a last
    // age of 2 the hero arrives and the record becomes 3, and a death after that leads to a plain
    // respawn.
    playerData_->lastSpawnedAge = SavedLevel();
    TeleportSequence();
    return;
  }
  // A spawn during an arrival (a death before it ended) calls that arrival off.
  ++arrivals_;
  // The arrival called off may have left the hero at scale 0, marked as inside the portal and
  // without a joystick. Killing its tween also kills what would have restored them, so they are
  // put back here.
  arrivalTween_.Kill();
  GetTransform().SetLocalScale(glm::vec3(1.0f));
  insidePortal = false;
  joystickEnabled = true;
  // At the start of the game the camera is put on the hero rather than flying in from afar.
  if (GetTime().UnscaledTotalTime() < kCameraSnapTime)
    if (CameraManager* camera = CameraManager::THIS)
      if (Follower* follower = camera->camFollower.Get()) follower->Snap();
}

#include "game/units/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/LevelVisualData.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/VisualData.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/RadialMask.h"
#include "game/ui/RadialMaskManager.h"
#include "game/ui/SettingsManager.h"
#include "game/ui/TerrainWaypoint.h"
#include "engine/render/MeshRenderer.h"
#include "game/units/HeroJoystick.h"
#include "game/world/UnitModel.h"
#include "game/units/House.h"
#include "game/units/ICharacterLinks.h"
#include "game/units/IPlayerLinks.h"
#include "game/units/Tool.h"
#include "game/units/UnitSensor.h"
#include "game/world/IStructureLinks.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "game/world/ZoneChecker.h"

namespace {
const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

IPlayerLinks& Links() { return IPlayerLinks::Get(); }

int SavedLevel() {
  const SaveManagerCore* manager = SaveManagerCore::THIS;
  return manager && manager->SaveData ? manager->SaveData->level : 1;
}

// The current age's look, when a player record and the level table are loaded.
const LevelVisualData* LevelVisual() {
  const SaveManagerCore* manager = SaveManagerCore::THIS;
  const GameData* data = SSingleton<GameData>::THIS;
  if (!manager || !manager->SaveData || !data || data->levels.empty()) return nullptr;
  return &LevelManagerBase::CurrentLevelVisualData();
}

constexpr float kSegmentMin = 0.5f;
constexpr float kSegmentMax = 3.0f;
constexpr int kDeathFragments = 10;
constexpr float kDeathFragmentPower = 1.25f;
}  // namespace

// ---- owner of equipment ----

void Player::SyncUser() const {
  if (!user_) user_.emplace(playerData_ ? *playerData_ : unbound_);
  PlayerUser& user = *user_;
  user.cinematicLevel = LevelManager::CinematicLevel;
  user.powerfulForm = playerData_ && playerData_->InPowerfulForm();
  user.levelIndex = SavedLevel();
  user.baseCapacity = static_cast<float>(Evolver::BaseCapacity());
}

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
  Velocity = joystick * (LevelManager::CinematicLevel ? kCinematicSpeed : FinalSpeed());
}

void Player::StopRigid() {
  if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(glm::vec3(0.0f));
}

void Player::Update() {
  Evolver::Update();
  if (rereadSensor_) {
    rereadSensor_ = false;
    // Outside the transaction that emptied or filled the load, so ending an interaction never
    // stops the routine that is running it.
    if (IsAlive)
      if (UnitSensor* sensor = unitSensor.Get()) sensor->AssignUnit();
  }
  if (!joystickEnabled || !IsAlive) return;
  const HeroJoystick* stick = joystick.Get();
  const bool active = stick && stick->Active();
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
  lightRadius_ = radius;
  if (ZoneChecker* checker = zoneChecker.Get())
    if (checker->sphereCollider) checker->sphereCollider->SetRadius(radius);
  if (RadialMask* mask = radialMask.Get()) mask->SetRadius(radius);
}

void Player::UpdateVisionElements(bool animate) {
  const float target = FinalVision() - kLightInset;
  if (std::fabs(target - lightRadius_) < 1e-4f) return;
  visionTween_.Kill();
  if (!animate) {
    SetLightRadiusNow(target);
    return;
  }
  visionTween_ = GetScene()
                     .Tweens()
                     .Property(
                         *this, [](const Player& p) { return p.lightRadius_; },
                         [](Player& p, float r) { p.SetLightRadiusNow(r); }, target, 0.5f)
                     .SetEase(engine::Ease::OutBack)
                     .SetUpdate(engine::UpdateLoop::Fixed);
}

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
    StartZoneDamage();
  }
}

void Player::ConnectZoneChecker() {
  ZoneChecker* checker = zoneChecker.Get();
  if (!checker || connectedChecker_.SameAs(zoneChecker)) return;
  DisconnectZoneChecker();
  const engine::Handle<Player> self(this);
  zoneConnection_ = checker->zoneStateChanged.Connect([self](bool inside) {
    if (Player* p = self.Get()) p->OnReceiveEvent_ZoneState(inside);
  });
  connectedChecker_ = zoneChecker;
}

void Player::DisconnectZoneChecker() {
  if (ZoneChecker* old = connectedChecker_.Get()) old->zoneStateChanged.Disconnect(zoneConnection_);
  connectedChecker_.Reset();
  zoneConnection_ = {};
}

void Player::OnDestroy() {
  DisconnectZoneChecker();
  Evolver::OnDestroy();
}

bool Player::TakingZoneDamage() const {
  return zoneDamage_ && const_cast<Player*>(this)->GetScene().Routines().IsRunning(zoneDamage_);
}

void Player::StartZoneDamage() {
  if (zoneDamage_) GetScene().Routines().Stop(zoneDamage_);
  zoneDamage_ = {};
  if (!IsAlive || !IsActiveAndEnabled()) return;
  Links().DevolveLabelEnabled(true);
  zoneDamage_ = StartRoutine(ZoneDamageLoop());
}

void Player::StopZoneDamage() {
  if (!zoneDamage_) return;
  Links().DevolveLabelEnabled(false);
  GetScene().Routines().Stop(zoneDamage_);
  zoneDamage_ = {};
}

engine::Routine Player::ZoneDamageLoop() {
  co_await engine::Seconds{kZoneDamageDelay};
  for (;;) {
    if (!IsAlive) co_return;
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
    const float base = user.GetBaseValue(type);
    switch (type) {
      case MetaItemSo::BuffType::AttackRate: OnHitRateParameterChanged(); break;
      case MetaItemSo::BuffType::Health:
        OnHealthParametersChanged(static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(previous)) + base)));
        break;
      case MetaItemSo::BuffType::VisionRange: OnVisionParameterChanged(base + previous); break;
      case MetaItemSo::BuffType::Capacity:
        OnCapacityParameterChanged(static_cast<int>(base) + static_cast<int>(previous));
        break;
      // Speed is read at every joystick event and damage at every hit.
      case MetaItemSo::BuffType::Speed:
      case MetaItemSo::BuffType::Damage: break;
    }
  }
}

void Player::OnCapacityParameterChanged(int previousValue) {
  (void)previousValue;
  RefreshProgressBarNow();
  CheckHasReachedToolCapacity();
}

// ---- keys ----

void Player::TransactionKey(int amount) {
  if (!playerData_) return;
  playerData_->key += amount;
  Links().OnKeyProgress(amount);
}

int Player::RequestKey(engine::GameObject& target, int requestAmount, std::function<void()> onComplete) {
  const int carried = playerData_ ? playerData_->key : 0;
  if (requestAmount <= 0 || carried <= 0) {
    Links().PunchOutpostWaypoints();
    return 0;
  }
  const int n = std::min(requestAmount, carried);
  TransactionKey(-n);
  UpdateKeyDisplay();
  Links().DeployKey(target, n, std::move(onComplete));
  return n;
}

void Player::UpdateKeyDisplay() { Links().ShowKeys(playerData_ ? playerData_->key : 0); }

void Player::PunchKeyDisplay(bool repeat) { Links().PunchKeyDisplay(repeat); }

// ---- guidance ----

Unit* Player::AssistTarget() const {
  const World* world = World::THIS;
  if (!world) return nullptr;
  Unit* lastRoom = world->LastRoom();
  const bool roomDiscovered = lastRoom && lastRoom->IsDiscovered();
  if (roomDiscovered) {
    const auto* room = dynamic_cast<const Room*>(lastRoom);
    if (room && !room->IsComplete()) return lastRoom;
  } else {
    // The base's next room is still in the dark: its buildings come first.
    return world->GetFillableBarrackOrFarm();
  }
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
  if (links.IsOnboardingComplete(Onboarding::MoreToUpgrade)) {
    if (!links.IsOnboardingComplete(Onboarding::LastAssist))
      links.CompleteOnboarding(Onboarding::LastAssist);
    else
      delay = static_cast<float>(structure ? structure->WayTime() : kWayTimeStep);
  }
  delay = std::min(forcedDelay.value_or(delay), kAssistMaxDelay);
  assistDelay_.Kill();
  // Both ends are held by handle: a hero or a structure that leaves during the wait is not
  // pointed at, and a pooled structure handed out again is a different target.
  const engine::Handle<Player> self(this);
  const engine::Handle<Unit> to(&target);
  assistDelay_ = GetScene().Tweens().DelayedCall(std::max(delay, 0.0f), [self, to] {
    Player* hero = self.Get();
    Unit* unit = to.Get();
    if (!hero || !unit) return;
    if (auto* s = dynamic_cast<Structure*>(unit)) s->IncreaseWayTime(kWayTimeStep);
    hero->TerrainWaypointTo(unit);
  });
}

void Player::StopAssists() {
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
  playerData_->segmentEnemyDamage = std::clamp(playerData_->segmentEnemyDamage + value, kSegmentMin, kSegmentMax);
}

float Player::SegmentEnemyDamageValue() const {
  if (LevelManager::CinematicLevel || !playerData_) return 1.0f;
  return playerData_->segmentEnemyDamage;
}

bool Player::CanEvolve() {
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
  if (!unit || unit->GetUnitType() != UnitType::Resource || !IsCapacityFull()) return false;
  if (UnitModel* model = unit->Model())
    if (model->shakeAnimator) model->shakeAnimator->RepellShake(Position());
  const_cast<Player*>(this)->PunchFull();
  return true;
}

bool Player::CullPositiveTransition(bool animate, Unit* unit) {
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
  const auto found = motions.find(type);
  t->PlayAnimation(found != motions.end() ? found->second : InteractionType::Attack);
}

int Player::OnHit(Unit& target) {
  Links().OnHitProgress();
  return Evolver::OnHit(target);
}

void Player::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  // The sender may leave during the transaction: only its kind is read, before anything else.
  const bool fromWorker = otherTransactor && otherTransactor->GetUnitType() == UnitType::Minion;
  const bool alive = IsAlive;
  Evolver::OnTransaction(otherTransactor, amount, transactional, rv);
  if (!alive || amount <= 0) return;
  if (fromWorker) Links().OnCollectFromWorkerProgress();
  PlaySfxGroup(SFXGROUP::ResourceCollect);
}

void Player::OnRiseSfx() {
  const float ratio = CarryPercentage();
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
  rereadSensor_ = true;
}

void Player::OnDeploy() {
  Evolver::OnDeploy();
  // Carrying less, the hero is on its way: the guidance has done its work.
  StopAssists();
}

// ---- evolution ----

void Player::EvolveTo(ToolType newToolType, bool forceEvolve) {
  Evolver::EvolveTo(newToolType, forceEvolve);
  // The evolution ceremony is not played, so its last step is taken now: the hero carries its
  // new tool's model, and its bars (spawned with the model) show the new level and capacity.
  OnSpawnModel(true);
  RefreshProgressBarNow();
}

// ---- death and respawn ----

void Player::PlaceForRespawnWithoutRoom() {
  const World* world = World::THIS;
  if (!playerData_ || (world && !world->rooms.empty())) return;
  playerData_->position = GameDataExtensions::Data().saberPlayerData.position;
}

void Player::OnDeath(Unit* killedBy) {
  Links().OnHeroDied(*this);
  for (const auto& element : activeElements)
    if (engine::GameObject* object = element.Get()) object->SetActive(false);
  const engine::Handle<Player> self(this);
  Evolver::OnDeath(killedBy);
  if (!self.Get()) return;
  PlaySfx(SFX::PlayerDeath);
  if (!LevelManager::CinematicLevel)
    ICharacterLinks::Get().BurstValuelessFragments(Position() + glm::vec3(0.0f, 0.5f, 0.0f), kDeathFragments,
                                                   kDeathFragmentPower);
  Links().RequestInterstitial("level_fail");
  if (const VisualData* visual = Visual())
    Links().Toast(LocalizationLanguage::THIS().GetText(killedBy ? visual->diedToEnemiesMessage
                                                                : visual->diedToZoneMessage));
  if (killedBy) SegmentEnemyDamage(-0.1f);
  if (playerData_) {
    ++playerData_->deathNum;
    Links().OnDeathStats(SavedLevel(), playerData_->deathNum, playerData_->current);
  }
  OnDespawnModel();
  StopZoneDamage();
  StopRigidbody();
  PlaceForRespawnWithoutRoom();
  World::RespawnPlayer(kRespawnDelay);
}

// ---- spawn ----

void Player::SetData(std::shared_ptr<UnitData> data) {
  playerData_ = dynamic_cast<PlayerData*>(data.get());
  // The owner follows the record; it is rebuilt in place, so whoever holds it keeps a valid one.
  user_.emplace(playerData_ ? *playerData_ : unbound_);
  const engine::Handle<Player> self(this);
  user_->onBuffParametersChanged = [self](const std::vector<IUser::BuffPair>& pairs) {
    if (Player* p = self.Get()) p->OnBuffParametersChanged(pairs);
  };
  Evolver::SetData(std::move(data));
  // A record without hit points (a fresh one, or the one the hero died with) starts full, and one
  // with more than the hero can have (an authored default, a buff since lost) is cut to full: hit
  // points above the maximum would make the darkness harmless for minutes.
  if (playerData_ && (playerData_->hp <= 0.0f || playerData_->hp > MaxHealth())) ReplenishHealth();
  for (const auto& element : activeElements)
    if (engine::GameObject* object = element.Get()) object->SetActive(true);
  if (RadialMask* mask = radialMask.Get()) mask->Register();
  ConnectZoneChecker();
  if (ZoneChecker* checker = zoneChecker.Get()) checker->Clear();
  StartRigidbody();
  UpdateVisionElements(false);
  Links().OnHeroSpawned(*this);
  UpdateKeyDisplay();
  RefreshProgressBar();
  PunchLevelBar(0.1f);
  StopAssists();
  if (playerData_ && playerData_->lastSpawnedAge < SavedLevel()) {
    playerData_->lastSpawnedAge = SavedLevel();
    joystickEnabled = false;
    insidePortal = true;
    Links().RunArrival(*this, [self] {
      if (Player* p = self.Get()) {
        p->insidePortal = false;
        p->joystickEnabled = true;
      }
    });
    return;
  }
  insidePortal = false;
  joystickEnabled = true;
  // At the start of the game the camera is put on the hero rather than flying in from afar.
  if (GetTime().UnscaledTotalTime() < kCameraSnapTime)
    if (CameraManager* camera = CameraManager::THIS)
      if (Follower* follower = camera->camFollower.Get()) follower->Snap();
}

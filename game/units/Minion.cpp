#include "game/units/Minion.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/ModelTemplates.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/VisualData.h"
#include "game/units/PlayerData.h"
#include "game/units/Resource.h"
#include "game/units/Tool.h"
#include "game/units/UnitSensor.h"
#include "game/world/World.h"

namespace {

SavedMetaInventoryData* SharedWorkerInventory() {
  SaveManagerCore* manager = SaveManagerCore::THIS;
  return manager && manager->SaveData ? manager->SaveData->workerMetaInventoryData.get() : nullptr;
}

ToolType HeroBestTool() {
  const PlayerData* hero = World::THIS ? World::THIS->GetPlayerData() : nullptr;
  if (hero) return hero->maxTool;
  return Evolver::CurrentSavedToolType();
}

float DistanceSquaredXZ(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

}  // namespace

// ---- owner of equipment ----

ToolType Minion::ToolTypeForHero(ToolType heroTool) {
  const int count = static_cast<int>(GameDataExtensions::Data().toolDatabase.datas.size());
  const int wanted = static_cast<int>(heroTool) - kToolOffset;
  return static_cast<ToolType>(std::clamp(wanted, 0, std::max(count - 1, 0)));
}

float Minion::StartingHealth() {
  SavedMetaInventoryData none;
  SavedMetaInventoryData* inventory = SharedWorkerInventory();
  MinionUser user(inventory ? *inventory : none);
  return static_cast<float>(user.MaxHealth());
}

void Minion::SyncUser() const {
  SavedMetaInventoryData* inventory = SharedWorkerInventory();
  SavedMetaInventoryData& wanted = inventory ? *inventory : unbound_;
  if (!user_ || &user_->InventoryData() != &wanted) {
    user_.emplace(wanted);
    const engine::Handle<Minion> self(const_cast<Minion*>(this));
    // Told only that health changed: the maximum it had when last told stands for the previous.
    user_->reannounceHealth = [self] {
      Minion* m = self.Get();
      if (!m) return;
      const float previous = m->announcedMaxHealth_;
      m->announcedMaxHealth_ = m->MaxHealth();
      m->OnHealthParametersChanged(previous);
    };
    user_->refreshRooms = [] {
      if (World::THIS) World::THIS->OnSkillUpdateRooms();
    };
  }
  user_->toolType = static_cast<int>(GetToolType());
  user_->baseCapacity = static_cast<float>(kBaseCapacity);
  user_->baseHitRate = 1.0f;
  user_->baseDamage = BaseDamage();
}

MinionUser& Minion::User() const {
  SyncUser();
  return *user_;
}

int Minion::CumulativeCapacity() const { return User().Capacity(); }
float Minion::MaxHealth() const { return static_cast<float>(User().MaxHealth()); }
float Minion::FinalDamage() const { return User().Damage(); }
float Minion::FinalSpeed() const { return User().Speed(); }
float Minion::FinalHitRate() const { return User().HitRate(); }
float Minion::FinalVision() const { return User().Vision(); }

void Minion::OnBuffParametersChanged(const std::vector<IUser::BuffPair>& previousBuffPairs) {
  for (const auto& [type, previous] : previousBuffPairs)
    if (type == MetaItemSo::BuffType::Health)
      OnHealthParametersChanged(static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(previous)) + 1.0f)));
  if (World::THIS) World::THIS->OnSkillUpdateRooms();
}

// ---- barrack and skills ----

void Minion::Connect2Barrack(Unit& barrack) {
  connectedBarrack = &barrack;
  OnSkillUpdate();
}

void Minion::OnSkillUpdate() {
  if (!minionData) return;
  if (Tool* t = tool.Get()) t->SetAnimationSpeed(FinalHitRate());
  if (!IsCapacityFull()) {
    DespawnFullWaypoint();
  } else {
    SpawnFullWaypoint();
    OnCapacityReached();
  }
  const ToolType wanted = ToolTypeForHero(HeroBestTool());
  const bool changed = wanted != minionData->toolType;
  minionData->toolType = wanted;
  if (IsVisibleByCullSystem()) {
    if (changed) OnSpawnModel(true);
    // The load bar and the badge of the worker's tool on it, together.
    SpawnBars(true);
  }
}

// ---- patrol ----

void Minion::Patrol() {
  StopPatrolling();
  if (!IsAlive || !InPlay() || !IsActiveAndEnabled()) return;
  patrol_ = StartRoutine(PatrolLoop(patrolGeneration_));
}

void Minion::StopPatrolling() {
  ++patrolGeneration_;
  if (!patrol_) return;
  const engine::RoutineId id = patrol_;
  patrol_ = {};
  StopRoutine(id);
}

void Minion::HaltAIMovement() {
  Velocity = glm::vec2(0.0f);
  StopPatrolling();
}

engine::Routine Minion::PatrolLoop(std::uint64_t generation) {
  co_await engine::EndOfFrame{};
  SearchTarget();
  co_await engine::Seconds{1.0f};
  for (;;) {
    if (!IsAlive) co_return;
    Dispatch();
    // A choice made by the dispatch (a node or the hero taken on) halted or restarted the patrol:
    // this routine is no longer the worker's, though it is still on the stack.
    if (patrolGeneration_ != generation) co_return;
    SearchTarget();
    co_await engine::Seconds{1.0f};
  }
}

Unit* Minion::FindClosestResource() const {
  if (!World::THIS) return nullptr;
  return World::THIS->GetClosestDominatedResource(*this, PositionXZ());
}

void Minion::SearchTarget() {
  DisjointDispatch();
  Unit* target = IsCapacityFull() ? nullptr : FindClosestResource();
  if (!target) target = FindBelongingBarrack();
  currentTarget = target;
  targetSerial_ = target ? target->BindingSerial() : 0;
  JoinDispatch();
  CalculateVelocity();
}

bool Minion::IsTarget(const Unit& unit) const {
  return currentTarget.Get() == &unit && unit.InPlay() && unit.BindingSerial() == targetSerial_;
}

void Minion::JoinDispatch() {
  Unit* target = currentTarget.Get();
  if (!target) return;
  // Both ends are handles: the target empties its followers when it despawns, and a worker that
  // left (or a target bound to another record since) is never acted on.
  const engine::Handle<Minion> self(this);
  const engine::Handle<Unit> followed(target);
  targetConnection_ = target->Dispatched.Connect([self, followed] {
    Minion* worker = self.Get();
    Unit* unit = followed.Get();
    if (!worker || !unit || !worker->IsTarget(*unit)) return;
    worker->Patrol();
  });
}

void Minion::DisjointDispatch() {
  if (Unit* target = currentTarget.Get(); target && targetConnection_) target->Dispatched.Disconnect(targetConnection_);
  targetConnection_ = {};
  currentTarget.Reset();
  targetSerial_ = 0;
}

void Minion::CalculateVelocity() {
  Unit* target = currentTarget.Get();
  if (!target || !CurrentInteractedUnit.IsNull()) {
    Velocity = glm::vec2(0.0f);
    return;
  }
  const glm::vec3 from = Position();
  const glm::vec3 to = target->Position();
  // At its barrack it waits: it stands still instead of circling the door.
  if (target == FindBelongingBarrack() && DistanceSquaredXZ(from, to) <= kBarrackArrival * kBarrackArrival) {
    Velocity = glm::vec2(0.0f);
    OnReceiveEvent_MotionDisengagement();
    return;
  }
  glm::vec2 direction(to.x - from.x, to.z - from.z);
  const float length = glm::length(direction);
  direction = length > 1e-5f ? direction / length : glm::vec2(0.0f);
  Velocity = direction * FinalSpeed();
  OnReceiveEvent_MotionEngagement();
}

void Minion::Dispatch() {
  const engine::Handle<Minion> self(this);
  if (!CurrentInteractedUnit.IsNull()) DispatchCurrentUnit();
  if (!self.Get()) return;
  // The trigger reports a unit only as it enters: asking again lets a worker that stands beside a
  // node (or the hero) take it on.
  if (UnitSensor* sensor = unitSensor.Get(); sensor && sensor->IsActiveAndEnabled()) sensor->Reassign();
}

// ---- interaction ----

bool Minion::ShouldSkipInteraction(const Unit* unit) const {
  if (!unit) return false;
  switch (unit->GetUnitType()) {
    case UnitType::Resource: {
      const auto* node = dynamic_cast<const Resource*>(unit);
      if (node && node->IsRvUnit) return true;
      if (!CanDominate(*unit)) {
        // The node's level badge shows the worker its place only while it could take it.
        const_cast<Minion*>(this)->OnDespawnLevelBar();
        return true;
      }
      return IsCapacityFull();
    }
    case UnitType::Player: return IsCapacityEmpty();
    default: return false;
  }
}

void Minion::OnBeginInteraction(Unit& unit) {
  Evolver::OnBeginInteraction(unit);
  HaltAIMovement();
}

void Minion::OnEndInteraction(Unit* unit) {
  Evolver::OnEndInteraction(unit);
  Patrol();
}

void Minion::OnToolAnimation(Unit& unit) {
  if (Tool* t = tool.Get()) t->PlayAnimation(GameDataExtensions::InteractionTypeOfMinionTool(unit.GetUnitType()));
}

void Minion::OnReceiveEvent_OnPick(Unit& pickable, bool animate, bool& picked) {
  (void)pickable, (void)animate;
  picked = false;
}

// ---- load ----

void Minion::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  Evolver::OnTransaction(otherTransactor, amount, transactional, rv);
  if (amount < 0) DespawnFullWaypoint();
}

void Minion::OnCapacityEmpty() {
  Evolver::OnCapacityEmpty();
  Dispatch();
}

void Minion::OnCapacityReached() {
  Evolver::OnCapacityReached();
  Dispatch();
}

void Minion::OnCapacityFull() {
  // Reaching the capacity has already let go of the node (OnCapacityReached runs first): a second
  // dispatch here would end the next choice as soon as it was made.
  Evolver::OnCapacityFull();
  SpawnFullWaypoint();
}

void Minion::SpawnFullWaypoint() { fullWaypoint_.Show(GetTransform()); }

void Minion::DespawnFullWaypoint() { fullWaypoint_.Hide(); }

// ---- bars ----

void Minion::PunchBar() { OnPunchScaleProgressBar(0.1f, IsCapacityFull() ? 0.5f : 0.25f, 1); }

void Minion::RefreshProgressBar() {
  Evolver::RefreshProgressBar();
  PunchBar();
}

void Minion::RefreshProgressBarNow() {
  Evolver::RefreshProgressBarNow();
  PunchBar();
}

void Minion::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Evolver::OnSpawnProgressBarFinished(naturalSpawn);
  const VisualData* visual = SSingleton<VisualData>::THIS;
  SetTopInfo("1" + (visual ? visual->starIconInser : std::string()));
  SetProgressBarTopInfoState(true);
  SetCapacityPromise(0);
}

// ---- lifecycle ----

void Minion::SetData(std::shared_ptr<UnitData> data) {
  minionData = dynamic_cast<MinionData*>(data.get());
  connectedBarrack.Reset();
  DisjointDispatch();
  DespawnFullWaypoint();
  Evolver::SetData(std::move(data));
  // A record with more hit points than a worker can have (the barrack's first ten, a buff since
  // lost) is cut to the maximum, and one without any starts full.
  if (minionData && (minionData->hp <= 0.0f || minionData->hp > MaxHealth())) minionData->hp = MaxHealth();
  announcedMaxHealth_ = MaxHealth();
  if (World::THIS) World::THIS->AnyWorker = this;
  OnGrow(0.5f, 0.75f);
}

void Minion::OnSpawnModelFinished(bool naturalSpawn) {
  Evolver::OnSpawnModelFinished(naturalSpawn);
  // The worker dresses for the age it works in.
  if (engine::GameObject* model = UnitModelObject.Get())
    if (auto* recipe = model->GetComponentInChildren<engine::RecipeModel>())
      recipe->SetAge(std::max(World::THIS ? World::THIS->HouseLevel() - 1 : 0, 0));
}

void Minion::OnBirth() {
  Evolver::OnBirth();
  StartRigidbody();
  Patrol();
}

void Minion::OnDeath(Unit* killedBy) {
  const engine::Handle<Minion> self(this);
  Evolver::OnDeath(killedBy);
  if (!self.Get()) return;
  StopPatrolling();
  DisjointDispatch();
  StopRigidbody();
}

void Minion::OnDespawn() {
  StopPatrolling();
  DisjointDispatch();
  DespawnFullWaypoint();
  connectedBarrack.Reset();
  Evolver::OnDespawn();
}

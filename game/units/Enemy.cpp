/*
 * Drives an enemy's wandering, its pauses for interactions and its death. OnBirth starts the
 * patrol, and Update steers Velocity toward `walk_.heading` and picks a new heading when a leg is
 * over. An interaction halts the patrol, and its end restarts it facing away. `walk_.walking` is
 * the switch they share: while it is false, Update leaves Velocity alone. OnDeath throws the
 * rewards, counts the kill and raises the damage factor that FinalDamage reads.
 */
#include "game/units/Enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/Layer.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/units/Creature.h"
#include "game/units/FragmentExtension.h"
#include "game/units/IRivalLinks.h"
#include "game/units/PickableType.h"
#include "game/units/Player.h"
#include "game/units/RivalRewards.h"
#include "game/units/Tool.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"

namespace {

const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

}  // namespace

// ---- values ----

float Enemy::Speed() const { return GameDataExtensions::EnemyBaseData(GetToolType()).speed; }

float Enemy::MaxHealth() const { return static_cast<float>(GameDataExtensions::EnemyBaseData(GetToolType()).Health()); }

// The factor is read on each call, so a raise also reaches enemies already in the world. A factor
// of 1.2 turns a base of 10 into 12; without a hero the base stands.
float Enemy::FinalDamage() const {
  const Player* hero = World::Hero();
  return BaseDamage() * (hero ? hero->SegmentEnemyDamageValue() : 1.0f);
}

int Enemy::BaseCapacity() const { return GameDataExtensions::EnemyBaseData(GetToolType()).capacity; }

glm::vec4 Enemy::GetProgressBarColor() const {
  const VisualData* visual = Visual();
  return visual ? visual->enemyProgressColor : glm::vec4(1.0f);
}

// ---- patrol ----

glm::vec2 Enemy::GetDirection() {
  // Without a record, its own position stands in for the territory.
  return TerritoryWalk::TowardTerritory(GetScene().GameplayRandom(), enemyData_ ? enemyData_->territory : PositionXZ(),
                                        PositionXZ());
}

void Enemy::Patrol(bool newDirection) {
  const float speed = Speed();
  // The kept heading already contains a speed, so it is normalized before scaling: (0, 4) at speed
  // 2 becomes (0, 2), not (0, 8).
  walk_.heading = newDirection ? GetDirection() * speed : TerritoryWalk::NormalizedOrZero(walk_.heading) * speed;
  walk_.BeginLeg(GetScene().GameplayRandom(), GetTime().TotalTime(), kFirstLegMin, kFirstLegMax);
}

// Velocity keeps its last value here; HaltAIMovement is the one that also zeroes it.
void Enemy::StopPatrolling() { walk_.walking = false; }

void Enemy::StartAIMovement(bool newDirection) {
  StartRigidbody();
  Patrol(newDirection);
}

void Enemy::HaltAIMovement() {
  Velocity = glm::vec2(0.0f);
  StopPatrolling();
}

void Enemy::Update() {
  if (!walk_.walking || !IsAlive) return;
  const double now = GetTime().TotalTime();
  if (walk_.LegOver(now)) {
    walk_.heading = GetDirection() * Speed();
    walk_.BeginLeg(GetScene().GameplayRandom(), now, kLegMin, kLegMax);
  }
  TerritoryWalk::Steer(Velocity, walk_.heading, GetTime().DeltaTime(), kSteer);
}

// ---- reactions ----

void Enemy::SetData(std::shared_ptr<UnitData> data) {
  enemyData_ = dynamic_cast<EnemyData*>(data.get());
  // Clears the walk of the former binding, so no old leg carries over to the new record.
  walk_.Reset();
  // A discovered record that never had its hit points set (authored as found) starts full.
  if (enemyData_ && enemyData_->hp <= 0.0f) enemyData_->OnDiscover();
  Evolver::SetData(std::move(data));
}

void Enemy::OnBirth() {
  Evolver::OnBirth();
  StartRigidbody();
  Patrol(true);
}

void Enemy::OnDespawn() {
  walk_.walking = false;
  Evolver::OnDespawn();
}

void Enemy::ExternalProxyWarn(Unit& proxyBy) {
  Evolver::ExternalProxyWarn(proxyBy);
  // Turned back at a building's edge: the leg goes on the other way.
  Velocity = -Velocity;
  walk_.TurnBack(GetTime().TotalTime());
}

void Enemy::OnBeginInteraction(Unit& unit) {
  Evolver::OnBeginInteraction(unit);
  HaltAIMovement();
}

void Enemy::OnEndInteraction(Unit* unit) {
  Evolver::OnEndInteraction(unit);
  // A dead enemy must not start walking again.
  if (!IsAlive) return;
  // It turns away from what it fought or harvested.
  walk_.heading = -GetUnitModelForward();
  StartRigidbody();
  // Passing false keeps the heading just set and only scales it to speed; true would replace it
  // with one toward the territory.
  Patrol(false);
}

void Enemy::OnToolAnimation(Unit& unit) {
  if (Tool* t = tool.Get()) t->PlayAnimation(GameDataExtensions::InteractionTypeOfEnemyTool(unit.GetUnitType()));
}

bool Enemy::ShouldSkipInteraction(const Unit* unit) const {
  if (!unit || unit->GetUnitType() != UnitType::Resource) return false;
  // The halving is an integer division: with a capacity of 5 the limit is 2, so 3 carried already
  // skips, and with 10 it takes 6. Units other than resources are not skipped here.
  return CurrentAmount() > GameDataExtensions::EnemyBaseData(GetToolType()).capacity / 2 || !CanDominate(*unit);
}

void Enemy::OnDeath(Unit* killedBy) {
  // The drops come before Evolver::OnDeath because they still read the enemy's own data, such as
  // its tool type and top info position. After that call the handle tells whether the enemy still
  // exists.
  const engine::Handle<Enemy> self(this);
  const glm::vec3 at = Position();
  if (!LevelManager::CinematicLevel) {
    const int yield = GameDataExtensions::EnemyBaseData(GetToolType()).yield;
    const glm::vec3 from = at + glm::vec3(0.0f, kDropHeight, 0.0f);
    FragmentExtension::EmitMeta(from, kMetaPower, yield, yield, LayerIndex(Layer::Fragment));
    FragmentExtension::EmitValueless(RivalRewards::LevelFragmentType(), killedBy, from, kValuelessPower,
                                     kValuelessCount, LayerIndex(Layer::Hidden));
    ParticleManagerExtensions::Play(Particle::StarParticleWorld, GetTopInfoPosition());
    RivalRewards::DropPickables(at + glm::vec3(0.0f, kPickableHeight, 0.0f), Creature::PickableCountAfterDVR(0, 0),
                                kPickableScatter);
  }
  IRivalLinks::Get().OnEnemyKilled();
  // Only the player's kills are counted. The increment comes first, so the fifth kill is stored
  // and reported as 5.
  if (killedBy && killedBy->GetUnitType() == UnitType::Player && World::THIS && World::THIS->SavedData()) {
    const int killNum = ++World::THIS->SavedData()->killNum;
    IRivalLinks::Get().OnKillStats(LevelManagerBase::CurrentLevelIndex(), killNum);
  }
  Evolver::OnDeath(killedBy);
  if (!self.Get()) return;
  walk_.walking = false;
  OnRemoveFromWorld();
  // Raised whoever the killer was, unlike the kill count above.
  if (Player* hero = World::Hero()) hero->SegmentEnemyDamage(kKillDamageStep);
}

// ---- progress bar ----

void Enemy::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Evolver::OnSpawnProgressBarFinished(naturalSpawn);
  // A cinematic level drops no rewards in OnDeath, so the bar doesn't announce one either.
  const bool topInfo = !LevelManager::CinematicLevel;
  SetProgressBarTopInfoState(topInfo);
  if (topInfo)
    if (const VisualData* visual = Visual()) SetTopInfo("1" + visual->starIconInser);
  if (naturalSpawn) OnZeroWidthProgressBar();
  SetTimeLabel("");
}

void Enemy::RefreshProgressBar() {
  Evolver::RefreshProgressBar();
  OnPunchScaleProgressBar(0.1f, 0.25f, 1);
}

void Enemy::RefreshProgressBarNow() {
  Evolver::RefreshProgressBarNow();
  // The punch is repeated here because this path calls the base class directly, not
  // RefreshProgressBar above.
  OnPunchScaleProgressBar(0.1f, 0.25f, 1);
}

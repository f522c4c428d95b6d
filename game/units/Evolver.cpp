/*
 * Turns what a unit carries into tool evolution, and drives its tool's animation, effects and
 * sounds through combat and interaction. SetData comes first: it sets the record pointer that the
 * values and the evolution steps read, and without a record they fall back to Tool1 and zero or do
 * nothing. Resources arrive through OnTransaction, which changes the carried amount and then lets
 * CheckHasReachedToolCapacity step to the next tool or end at the limit. OnHit shows damage
 * numbers and impact sounds only after the target has handled the hit. Overrides of Character's
 * events run the base version before adding the tool's part, except where data must be bound
 * earlier.
 */
#include "game/units/Evolver.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/LevelVisualData.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/PoolManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/VisualData.h"
#include "game/ui/SettingsManager.h"
#include "game/units/ICharacterLinks.h"
#include "game/units/PlayerData.h"
#include "game/units/Tool.h"
#include "game/units/ToolMotions.h"
#include "game/world/IWorldLinks.h"
#include "game/world/LevelManager.h"

namespace {
constexpr int kLayerPlayer = 6;

const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

// Bounds the sums below, so a type past the table's end never asks for a row that does not exist.
int ToolCount() { return static_cast<int>(GameDataExtensions::Data().toolDatabase.datas.size()); }

bool IsHero(const Unit& unit) { return unit.GetUnitType() == UnitType::Player; }

// The saved player record, when the save manager runs.
::SaveData* Saves() {
  SaveManagerCore* manager = SaveManagerCore::THIS;
  return manager ? manager->SaveData.get() : nullptr;
}
}  // namespace

void Evolver::SetLayerRecursively(engine::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (engine::Transform* child : object.GetTransform().Children()) SetLayerRecursively(child->Owner(), layer);
}

// ---- sums over the tool table ----

int Evolver::RequiredInBetween(ToolType start, ToolType until) {
  // `until` itself is left out: from type 1 until type 3, rows 1 and 2 are added.
  int sum = 0;
  const int end = std::min(static_cast<int>(until), ToolCount());
  for (int t = std::max(0, static_cast<int>(start)); t < end; ++t)
    sum += GameDataExtensions::ToolBaseData(static_cast<ToolType>(t)).Required();
  return sum;
}

int Evolver::CapacityInBetween(ToolType start, ToolType until) {
  int sum = 0;
  // Here the last type counts too, hence ToolCount() - 1 as the bound: from type 1 until type 3,
  // rows 1, 2 and 3 are added.
  const int last = std::min(static_cast<int>(until), ToolCount() - 1);
  for (int t = std::max(0, static_cast<int>(start)); t <= last; ++t)
    sum += GameDataExtensions::ToolBaseData(static_cast<ToolType>(t)).baseCapacity;
  return sum;
}

int Evolver::OverallCapacityUntil(ToolType t) { return CapacityInBetween(ToolType::Tool1, t); }

int Evolver::CumulativeCapacityInWorld(ToolType toolType) {
  return CapacityInBetween(IWorldLinks::Get().MinToolOfWorld(), toolType);
}

ToolType Evolver::MaxToolTypeUnlocked() { return ICharacterLinks::Get().MaxToolTypeUnlocked(); }

// ---- values ----

ToolType Evolver::GetToolType() const { return evolverData_ ? evolverData_->toolType : ToolType::Tool1; }

ToolType Evolver::CurrentSavedToolType() {
  const ::SaveData* saves = Saves();
  return saves && saves->playerData ? saves->playerData->toolType : ToolType::Tool1;
}

Pool Evolver::GetSpawnKey() const { return PoolManagerExtensions::Parse2PoolKey(GetToolType()).value_or(Pool::Image); }

bool Evolver::InSpecialForm() const { return evolverData_ && evolverData_->InSpecialForm(); }

int Evolver::BaseCapacity() const {
  const bool powerful = evolverData_ && evolverData_->InPowerfulForm();
  // These forms hold only the current row's capacity instead of the running sum. With base
  // capacities 10, 20 and 30 from the world's first tool, the third tool holds 30 here and 60
  // otherwise.
  if (powerful || LevelManager::CinematicLevel) return GameDataExtensions::ToolBaseData(GetToolType()).baseCapacity;
  return CumulativeCapacityInWorld(GetToolType());
}

int Evolver::CurrentAmount() const { return evolverData_ ? evolverData_->current : 0; }

float Evolver::CarryPercentage() const {
  const int max = FillMax();
  // A zero capacity reads as empty, which avoids dividing by zero.
  return max == 0 ? 0.0f : static_cast<float>(FillCurrent()) / static_cast<float>(max);
}

float Evolver::BaseDamage() const { return GameDataExtensions::EnemyBaseData(GetToolType()).damage; }

bool Evolver::IsToolAtMinLevel() const {
  // The powerful form counts as both the lowest and the highest level, so a full evolver in it
  // never takes the evolving branch of CheckHasReachedToolCapacity.
  if (evolverData_ && evolverData_->InPowerfulForm()) return true;
  return static_cast<int>(ToolDownLimit()) >= static_cast<int>(GetToolType());
}

bool Evolver::IsToolAtMaxLevel() const {
  if (evolverData_ && evolverData_->InPowerfulForm()) return true;
  return static_cast<int>(GetToolType()) >= static_cast<int>(ToolUpLimit());
}

bool Evolver::CullPositiveTransition(bool animate, Unit* unit) {
  (void)animate;
  if (unit && unit->AlwaysPickable()) return false;
  return CurrentAmount() >= CumulativeCapacity();
}

// ---- motions ----

void Evolver::ApplyToolMotions() {
  if (Tool* t = tool.Get()) t->SetMotions(ToolMotions::Of(GetToolType()));
}

void Evolver::OnReceiveEvent_MotionEngagement() {
  engaged = true;
  // During an interaction only the flag changes, so the running animation is not cut off;
  // OnEndInteraction reads the flag later to choose what follows.
  if (CurrentInteractedUnit.IsNull())
    if (Tool* t = tool.Get()) t->PlayAnimation(InteractionType::Walk);
}

void Evolver::OnReceiveEvent_MotionDisengagement() {
  engaged = false;
  if (CurrentInteractedUnit.IsNull())
    if (Tool* t = tool.Get()) t->PlayAnimation(InteractionType::Idle);
}

// ---- evolution ----

void Evolver::Evolve(int index) {
  // `index` is added to the type's number without a range check here; CheckHasReachedToolCapacity
  // tests the limit before it asks for one step.
  EvolveTo(static_cast<ToolType>(static_cast<int>(GetToolType()) + index), false);
  if (SaveManagerCore* manager = SaveManagerCore::THIS; manager && manager->SaveData) {
    ++manager->SaveData->evloverCount;
    manager->SaveAll();
    // GetToolType is read after EvolveTo, so the hero's report carries the new tool's number plus
    // one, along with the count just raised.
    if (IsHero(*this))
      ICharacterLinks::Get().OnWeaponEvolved(static_cast<int>(GetToolType()) + 1, manager->SaveData->evloverCount);
  }
}

void Evolver::EvolveTo(ToolType newToolType, bool forceEvolve) {
  if (!evolverData_) return;
  // Kept before the overwrite, because OnEvolutionComplete needs to know the direction: 2 to 3 is
  // an evolution, 3 to 2 is not, and an unchanged type counts only with `forceEvolve`.
  const ToolType old = evolverData_->toolType;
  evolverData_->toolType = newToolType;
  ApplyToolMotions();
  if (!IsHero(*this)) {
    OnSpawnModel(true);
    RefreshProgressBarNow();
  }
  OnEvolutionComplete(static_cast<int>(old) < static_cast<int>(newToolType) || forceEvolve);
}

void Evolver::EvolveImmediate(ToolType newToolType) {
  if (!evolverData_) return;
  evolverData_->toolType = newToolType;
  ApplyToolMotions();
  OnSpawnModel(true);
  RefreshProgressBarNow();
}

void Evolver::OnEvolutionComplete(bool evolved) {
  // A step up punches the tool larger, a step down punches it smaller, and only the step up
  // vibrates.
  if (Tool* t = tool.Get()) t->PunchScale(evolved ? 0.5f : -0.25f, 0.7f);
  if (evolved)
    if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.toolEvolveVib);
}

// The carried amount is not reset on evolving; the higher capacity makes room instead. With base
// capacities 10 and 20 from the world's first tool, 10 carried fills the first tool and then reads
// 10 of 30 on the second. Each call evolves by one type at most.
bool Evolver::CheckHasReachedToolCapacity() {
  if (CurrentAmount() < CumulativeCapacity()) return false;
  OnCapacityReached();
  if (!IsToolAtMaxLevel()) {
    Evolve(1);
    return true;
  }
  OnCapacityFull();
  const Unit* target = CurrentInteractedUnit.Get();
  // Only harvesting stops at the limit; a full evolver goes on with any other kind of target.
  if (target && target->GetUnitType() == UnitType::Resource) {
    DispatchCurrentUnit();
    if (Tool* t = tool.Get()) t->Animate(true);
  }
  return false;
}

// ---- transactions ----

void Evolver::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  (void)otherTransactor, (void)transactional;
  if (!IsAlive || !evolverData_) return;
  const int cap = CumulativeCapacity();
  // Only unrewarded gains are limited. With capacity 30 and 25 carried, a gain of 10 becomes 5,
  // and at 30 the call ends before any hook runs. Losses skip this block.
  if (amount > 0 && !rv) {
    if (evolverData_->current >= cap) return;
    amount = std::min(amount, cap - evolverData_->current);
  }
  // Reported after the cut, so the hero is credited with what was really added.
  if (amount > 0 && IsHero(*this)) ICharacterLinks::Get().OnResourceCollected(amount);
  evolverData_->current += amount;
  if (amount < 0) OnDeploy();
  if (evolverData_->current == 0) OnCapacityEmpty();
  RefreshProgressBar();
  // Must follow the change to `current`, since the check reads the new amount and may switch the
  // tool.
  CheckHasReachedToolCapacity();
}

// ---- combat ----

int Evolver::OnHit(Unit& target) {
  // Handles are taken because handling a hit can remove either unit; both are looked up again
  // before further use.
  const engine::Handle<Unit> targetHandle(target);
  const int damage = Character::OnHit(target);
  const float displayDamage = FinalDamage();

  glm::vec3 hitPoint(0.0f);
  const UnitModel* model = Model();
  if (model) {
    const engine::GameObject* general = model->effectTarget.Get();
    // Effects start at the attacker's own effect point, or at its model's position when none is
    // set. Without a model the point stays at the origin and no particles play.
    hitPoint = general ? general->GetTransform().Position() : model->GetTransform().Position();
    if (target.GetUnitType() == UnitType::Creature) ParticleManagerExtensions::Play(Particle::YellowBlood, hitPoint);
    if (IsHero(target)) ParticleManagerExtensions::Play(Particle::Spikes, hitPoint);
    ParticleManagerExtensions::Play(Particle::Sparks, hitPoint);
    if (LevelManager::CinematicLevel)
      if (const VisualData* visual = Visual()) {
        const int group = GetGroupIndex();
        // A group with no entry in the list simply plays no extra particle.
        if (group >= 0 && group < static_cast<int>(visual->groupParticles.size()))
          ParticleManagerExtensions::Play(visual->groupParticles[static_cast<std::size_t>(group)], hitPoint);
      }
  }
  if (evolverData_ && evolverData_->InSpecialForm() && IsHero(*this))
    if (CameraManager* camera = CameraManager::THIS)
      if (Shaker* shaker = camera->camShaker.Get()) shaker->Shake(glm::vec3(0.0f, -1.0f, 0.0f) * 0.05f, 0.5f, false);

  const engine::Handle<Evolver> self(this);
  const bool absorbed = target.OnGetHitByOtherUnit(*this, static_cast<float>(damage), displayDamage, hitPoint);
  // From here on members may be touched only if this unit still exists; `damage` is a local, so it
  // can be returned either way.
  if (!self.Get()) return damage;
  Unit* hit = targetHandle.Get();
  if (hit && !absorbed && IsVisible()) {
    engine::Random& random = GetScene().CosmeticRandom();
    glm::vec2 r;
    // Draws points in a square until one falls inside the unit circle, giving an even spread. The
    // number is then offset by up to 25 sideways and by 10 to 60 upward.
    do {
      r = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    } while (glm::dot(r, r) > 1.0f);
    const bool highlight = InSpecialForm() || hit->InSpecialForm();
    ICharacterLinks::Get().ShowDamage(*hit, displayDamage, GameDataExtensions::Rules(hit->GetUnitType()).onHitByPlayerPrefix,
                                      glm::vec2(25.0f * r.x, 25.0f * r.y + 35.0f), highlight, DamageDisplayScale(),
                                      IsHero(*hit));
  }
  if (!IsVisible() || !hit) return damage;

  if (LevelManager::CinematicLevel) {
    PlaySfxGroup(SFXGROUP::Saber);
    return damage;
  }
  const UnitType type = hit->GetUnitType();
  // Only the hero sounds its hits; the level's sound settings are read only for it.
  if (IsHero(*this) && SaveManagerCore::THIS && SaveManagerCore::THIS->SaveData) {
    const LevelVisualData& level = LevelManagerBase::CurrentLevelVisualData();
    if (type == UnitType::Resource || type == UnitType::Effigy) {
      PlaySfxGroup(level.resourceImpact);
      if (level.alsoPlayBreak) PlaySfx(SFX::MarbleBreak, 0.5f);
    }
    if (type == UnitType::Enemy) PlaySfxGroup(SFXGROUP::SwordClash);
    if (type == UnitType::Enemy || type == UnitType::Creature || type == UnitType::Dragon)
      PlaySfxGroup(SFXGROUP::AliveImpact);
    // Added on top of the sounds above, so an enemy hit plays the sword clash, the living impact
    // and the punch together.
    PlaySfxGroup(SFXGROUP::Punch, level.punchVolume);
  }
  return damage;
}

void Evolver::OnTakeDamage(Unit* damageBy, float damage, float displayDamage) {
  if (!IsAlive) return;
  // The base call can end this unit's life, so the handle is checked before the visual part
  // touches any member.
  const engine::Handle<Evolver> self(this);
  Character::OnTakeDamage(damageBy, damage, displayDamage);
  if (!self.Get() || !IsVisible()) return;
  if (IsHero(*this))
    if (CameraManager* camera = CameraManager::THIS)
      if (Shaker* shaker = camera->camShaker.Get()) shaker->Shake(glm::vec3(0.0f, -1.0f, 0.0f) * 0.0625f, 0.325f, false);
  if (!LevelManager::CinematicLevel) {
    // Damage counts up to 20 here. With the fallback limit of 10, damage 12.7 emits 10 fragments
    // with a last argument of 12.7 × 0.08 + 0.4 = 1.416; damage below 1 truncates to 0 and emits
    // none.
    const float d = std::min(damage, 20.0f);
    const VisualData* visual = Visual();
    const int maxEmit = visual ? visual->enemyMaxValuelessFragmentEmit : 10;
    const int count = std::min(static_cast<int>(d), maxEmit);
    if (count > 0)
      ICharacterLinks::Get().BurstValuelessFragments(Position() + glm::vec3(0.0f, 0.5f, 0.0f), count, d * 0.08f + 0.4f);
  }
}

void Evolver::OnDeath(Unit* killedBy) {
  Character::OnDeath(killedBy);
  if (Tool* t = tool.Get()) t->Disable();
}

void Evolver::OnBirth() {
  Character::OnBirth();
  if (Tool* t = tool.Get()) t->PlayAnimation(InteractionType::Idle);
}

// ---- interaction ----

void Evolver::OnBeginInteraction(Unit& unit) {
  Character::OnBeginInteraction(unit);
  // Syncing happens only against the hero, and only for unit types whose rules ask for it; both
  // sides need a tool. It comes before OnToolAnimation, which subclasses use to start their own
  // motion.
  if (IsHero(unit) && GameDataExtensions::FightStartSync(GetUnitType()) == UnitBool::Do) {
    const auto* hero = dynamic_cast<const Evolver*>(&unit);
    Tool* mine = tool.Get();
    const Tool* theirs = hero ? hero->tool.Get() : nullptr;
    if (mine && theirs) mine->Sync(*theirs);
  }
  OnToolAnimation(unit);
}

void Evolver::OnEndInteraction(Unit* unit) {
  Character::OnEndInteraction(unit);
  if (Tool* t = tool.Get())
    t->PlayAnimation(engaged ? GameDataExtensions::InteractionDispatchAnimation(GetUnitType()) : InteractionType::Idle);
}

void Evolver::OnRotate(const glm::quat& angle) {
  if (Tool* t = tool.Get()) t->SetRotation(angle);
}

void Evolver::OnHitRateParameterChanged() {
  Tool* t = tool.Get();
  if (!t) return;
  // The fever form uses a fixed speed of 1.25 and ignores the hit rate.
  const bool fever = evolverData_ && evolverData_->InFeverForm();
  t->SetAnimationSpeed(fever ? 1.25f : FinalHitRate());
}

// ---- model ----

void Evolver::SetData(std::shared_ptr<UnitData> data) {
  // Taken before `data` is moved away below, and before the base call, so overrides the base may
  // use already see the new record. A record of another type leaves the pointer null.
  evolverData_ = dynamic_cast<EvolverData*>(data.get());
  ApplyToolMotions();
  if (Tool* t = tool.Get())
    if (SplineMotionPlayer* player = t->animator.Get()) {
      // The attack motion's trigger is the hit frame.
      const engine::Handle<Evolver> self(this);
      // Captures a handle rather than `this`, so a trigger that fires after the unit is gone does
      // nothing.
      player->onTrigger = [self] {
        if (Evolver* evolver = self.Get()) evolver->OnReceiveEvent_Hit();
      };
    }
  Character::SetData(std::move(data));
  if (Tool* t = tool.Get()) t->SetAnimationSpeed(FinalHitRate());
}

void Evolver::OnSpawnModelFinished(bool naturalSpawn) {
  Character::OnSpawnModelFinished(naturalSpawn);
  engine::GameObject* model = UnitModelObject.Get();
  if (Tool* t = tool.Get()) {
    // Uses the model the base call has just finished spawning, so this cannot move above it.
    t->SetModel(model, GetDominationLevel() + 1, naturalSpawn, GetGroupIndex(), false);
    t->SpawnOtherVisuals();
  }
  // Repeated at every spawn, because a new model brings its own objects and layers.
  if (model) SetLayerRecursively(*model, kLayerPlayer);
  defaultRotation = engine::Transform::EulerToQuat({0.0f, GameDataExtensions::ToolBaseData(GetToolType()).defaultY, 0.0f});
}

engine::Transform* Evolver::GetProgressBarRenderTarget() const {
  // Falls back to the character's own target when there is no tool or the tool has no anchor.
  if (const Tool* t = tool.Get(); t && t->barAnchor) return &t->barAnchor->GetTransform();
  return Character::GetProgressBarRenderTarget();
}

engine::Transform* Evolver::GetLevelBarRenderTarget() const {
  if (const Tool* t = tool.Get(); t && t->barAnchor) return &t->barAnchor->GetTransform();
  return Character::GetLevelBarRenderTarget();
}

void Evolver::OnDespawnModelFinished() {
  Character::OnDespawnModelFinished();
  // Undoes the SpawnOtherVisuals call made when the model was spawned.
  if (Tool* t = tool.Get()) t->DespawnOtherVisuals();
}

/*
 * A coroutine paces the gun's fire, and a chain of callbacks carries each shot. Shoot lists a Shot
 * record in shots_ and asks the pool for a laser, one Move flies it out, a second flies it back,
 * and EndShot returns it to the pool before the gun takes its own damage. The callbacks hold only
 * weak references, so once a record leaves shots_ its remaining steps do nothing but give back a
 * late laser. SetData, OnDeath and OnDespawn all pass through StopAll, which keeps shots from
 * crossing into another life.
 */
#include "game/units/Gun.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/Helper.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/ui/SettingsManager.h"
#include "game/units/ICharacterLinks.h"
#include "game/units/Evolver.h"
#include "game/units/Tool.h"
#include "game/world/World.h"

namespace {

const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

Unit* Hero() { return World::THIS ? World::THIS->player.Get() : nullptr; }

constexpr glm::vec3 kAboveHero{0.0f, 3.0f, 0.0f};

}  // namespace

int Gun::CurrentAmount() const { return gunData_ ? gunData_->current : 0; }

glm::vec4 Gun::GetProgressBarColor() const {
  const VisualData* visual = Visual();
  return visual ? visual->enemyProgressColor : glm::vec4(1.0f);
}

int Gun::ShotsInFlight() const { return static_cast<int>(shots_.size()); }

void Gun::SetData(std::shared_ptr<UnitData> data) {
  // Taken before the move below, which leaves `data` empty. A record of another type gives null,
  // and CurrentAmount then answers 0.
  gunData_ = dynamic_cast<GunData*>(data.get());
  StopAll();
  shotsFired_ = 0;
  Character::SetData(std::move(data));
  StartShooting();
}

void Gun::StartShooting() {
  // Ends a loop already running, so a second call restarts the first wait instead of doubling the
  // rate of fire.
  StopShooting();
  if (!IsActiveAndEnabled()) return;
  shooting_ = StartRoutine(ShootingLoop());
}

void Gun::StopShooting() {
  if (shooting_) StopRoutine(shooting_);
  shooting_ = {};
}

engine::Routine Gun::ShootingLoop() {
  co_await engine::Seconds{kFirstShot};
  for (;;) {
    const Unit* hero = Hero();
    // The hero is looked up anew on each pass, and one out of reach skips a shot without ending
    // the loop. With the gun at (0, 0), a hero at (9, 7) is 11.4 away and is fired at; at (9, 8)
    // it is 12.04 away and is not.
    if (IsAlive && hero && glm::length(hero->PositionXZ() - PositionXZ()) < kRange) Shoot();
    co_await engine::Seconds{kShotInterval};
  }
}

glm::vec3 Gun::Muzzle() const {
  if (const UnitModel* model = Model())
    if (const engine::GameObject* general = model->effectTarget.Get()) return general->GetTransform().Position();
  return Position();
}

void Gun::Shoot() {
  Unit* hero = Hero();
  if (!IsAlive || !hero) return;
  const glm::vec3 start = Muzzle();
  // Fixed at the moment of firing: the shot does not follow a hero who walks on.
  const glm::vec3 target = hero->Position() + kAboveHero;
  AudioManagerExtensions::PlayOneShot(SFX::CinematicLaser);
  ++shotsFired_;
  auto shot = std::make_shared<Shot>();
  // Listed before the request, because Move searches shots_ for the record that owns the laser.
  shots_.push_back(shot);
  const engine::Handle<Gun> self(this);
  const std::weak_ptr<Shot> weak = shot;
  engine::CancelAction pending = PoolManager::SpawnAsync(Pool::Laser, nullptr, [self, weak, start, target](engine::GameObject* laser) {
    Gun* gun = self.Get();
    const std::shared_ptr<Shot> s = weak.lock();
    // The load can outlast the gun or the shot. Nothing else would hold the late laser, so it goes
    // straight back to the pool.
    if (!gun || !s) {
      if (laser) PoolManager::Despawn(Pool::Laser, *laser);
      return;
    }
    s->pending.Reset();
    if (!laser) {
      // No laser came: the record is dropped so that ShotsInFlight does not go on counting it.
      gun->EndShot(*s);
      return;
    }
    s->laser = laser->GetHandle();
    if (engine::GameObject* model = gun->UnitModelObject.Get()) {
      engine::Transform& t = model->GetTransform();
      // The recoil starts from zero, so offsets of earlier recoils cannot add up.
      t.SetLocalPosition(glm::vec3(0.0f));
      gun->GetScene().Tweens().PunchPosition(t, glm::vec3(0.0f, 0.0f, -0.2f), 0.2f, 10, 1.0f);
    }
    gun->Move(*laser, start, target, kShotOut, [self, weak, start, target] {
      Gun* g = self.Get();
      const std::shared_ptr<Shot> out = weak.lock();
      engine::GameObject* beam = out ? out->laser.Get() : nullptr;
      if (!g || !out || !beam) return;
      // The hero's saber knocks it back.
      ParticleManagerExtensions::Play(Particle::EnergyExplosionRed, target);
      if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.onHitVib);
      AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::Saber);
      if (auto* hero = dynamic_cast<Evolver*>(Hero()))
        if (Tool* tool = hero->tool.Get()) tool->Deflect(glm::vec3(0.0f), g->GetScene().CosmeticRandom().Range(0, 2) == 0);
      g->Move(*beam, target, start, kShotBack, [self, weak, start] {
        Gun* back = self.Get();
        const std::shared_ptr<Shot> in = weak.lock();
        if (!back || !in) return;
        ParticleManagerExtensions::Play(Particle::EnergyExplosionRed, start);
        // The shot ends before the damage, which may kill the gun and take it out of the world;
        // nothing touches `back` after that.
        back->EndShot(*in);
        if (back->IsAlive) back->OnTakeDamage(Hero(), kReturnedDamage, kReturnedDamage);
      });
    });
  });
  if (pending) shot->pending = std::move(pending);
}

void Gun::Move(engine::GameObject& laser, const glm::vec3& start, const glm::vec3& target, float time,
               std::function<void()> onComplete) {
  engine::Transform& t = laser.GetTransform();
  engine::TweenManager& tweens = GetScene().Tweens();
  // Ends the previous leg, which would otherwise pull the laser against the new one.
  tweens.Kill(&t);
  t.SetPosition(start);
  const glm::vec3 along = start - target;
  // The vector runs from the target back to the start. The limit is on the squared length, so
  // points closer than 0.00001 keep the old rotation instead of normalizing a zero vector.
  if (glm::dot(along, along) > 1e-10f) t.SetRotation(Helper::LookRotation(glm::normalize(along)));
  engine::TweenHandle flight = tweens.Move(t, target, time);
  flight.SetEase(engine::Ease::Linear);
  if (onComplete) flight.OnComplete(std::move(onComplete));
  // Keeps the current leg in the shot's record so that EndShot can stop it; `laser` must be set
  // there before Move is called.
  for (const auto& shot : shots_)
    if (shot->laser.Get() == &laser) shot->flight = flight;
}

// Works at any stage of a shot, loading or flying. The erase may drop the last reference in the
// list, so the caller must hold its own shared_ptr, as StopAll's copy and the callbacks do.
void Gun::EndShot(Shot& shot) {
  shot.pending();
  shot.flight.Kill();
  if (engine::GameObject* laser = shot.laser.Get()) {
    // A tween left running would go on moving the laser after the pool hands it out again.
    GetScene().Tweens().Kill(&laser->GetTransform());
    PoolManager::Despawn(Pool::Laser, *laser);
  }
  shot.laser.Reset();
  std::erase_if(shots_, [&](const std::shared_ptr<Shot>& s) { return s.get() == &shot; });
}

void Gun::StopAll() {
  StopShooting();
  // A copy: ending a shot takes it out of the list.
  const std::vector<std::shared_ptr<Shot>> shots = shots_;
  for (const auto& shot : shots) EndShot(*shot);
  shots_.clear();
}

void Gun::Update() {
  if (!IsAlive) return;
  OnRotate(Angle);
}

void Gun::OnRotate(const glm::quat& angle) {
  (void)angle;
  const Unit* hero = Hero();
  if (!hero) return;
  const glm::vec3 toward = hero->FlatPosition() - FlatPosition();
  if (glm::dot(toward, toward) > 1e-10f) SetUnitModelRotation(Helper::LookRotation(toward));
}

void Gun::OnTakeDamage(Unit* damageBy, float damage, float displayDamage) {
  if (!IsAlive) return;
  // The base call may kill and remove the gun, so the handle is checked before the gun is used
  // again.
  const engine::Handle<Gun> self(this);
  Character::OnTakeDamage(damageBy, damage, displayDamage);
  if (!self.Get() || !IsVisible()) return;
  engine::Random& random = GetScene().CosmeticRandom();
  glm::vec2 r;
  // Redraws until the point falls inside the unit circle, which scatters the numbers evenly
  // without favouring corners. A draw of (0.4, -0.6) gives an offset of (10, 20); the height stays
  // between 10 and 60.
  do {
    r = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
  } while (glm::dot(r, r) > 1.0f);
  ICharacterLinks::Get().ShowDamage(*this, displayDamage, GameDataExtensions::Rules(UnitType::Gun).onHitByPlayerPrefix,
                                    glm::vec2(25.0f * r.x, 25.0f * r.y + 35.0f), false, 1.0f, false);
}

void Gun::OnDeath(Unit* killedBy) {
  const engine::Handle<Gun> self(this);
  // Comes first so that no returning shot lands on a gun that is already dying.
  StopAll();
  ParticleManagerExtensions::Play(Particle::EnergyExplosionRed, Position());
  Character::OnDeath(killedBy);
  if (!self.Get()) return;
  OnRemoveFromWorld();
}

void Gun::OnDespawn() {
  StopAll();
  Character::OnDespawn();
}

void Gun::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Character::OnSpawnProgressBarFinished(naturalSpawn);
  SetProgressBarTopInfoState(false);
  if (naturalSpawn) OnZeroWidthProgressBar();
  SetTimeLabel("");
}

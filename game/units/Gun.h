#pragma once
// The laser turret of the opening scene. It turns after the hero and, once the hero is within
// reach, fires every 0.75 s; the hero's saber knocks each shot back, and the returned shot
// destroys the turret (25 damage against its 2 hit points). When it dies or leaves, its shots in
// flight and its firing stop with it.
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/pool/CancelAction.h"
#include "engine/tween/Tween.h"
#include "game/units/Character.h"
#include "game/units/GunData.h"
#include "game/units/ToolType.h"

class Gun : public Character {
 public:
  using Data = GunData;

  enum class GunType : int { Gun1 = 0 };

  /// It fires only at a hero closer than this (planar), first 1 s after set-up, then every 0.75 s.
  static constexpr float kRange = 12.0f;
  static constexpr float kFirstShot = 1.0f, kShotInterval = 0.75f;
  /// A shot flies out in 0.25 s and back in 0.1 s, and the returned shot deals this much.
  static constexpr float kShotOut = 0.25f, kShotBack = 0.1f, kReturnedDamage = 25.0f;

  /// Shots fired so far in this life (a shot counts when its laser is asked for).
  int ShotsFired() const { return shotsFired_; }
  /// Lasers in flight or still loading.
  int ShotsInFlight() const;
  bool Shooting() const { return static_cast<bool>(shooting_); }

  void StartShooting();
  void StopShooting();
  /// One shot at the hero: a laser from the muzzle to above the hero, knocked back into the gun.
  void Shoot();
  /// Flies `laser` from `start` to `target` in `time` s, pointing along its way, then `onComplete`.
  void Move(engine::GameObject& laser, const glm::vec3& start, const glm::vec3& target, float time,
            std::function<void()> onComplete);

  float MaxHealth() const override { return 2.0f; }
  int CumulativeCapacity() const override { return 50; }
  int CurrentAmount() const override;
  int GetDominationLevel() const override { return static_cast<int>(ToolType::ToolSaber); }
  Pool GetSpawnKey() const override { return Pool::Gun1; }
  glm::vec4 GetProgressBarColor() const override;

  void SetData(std::shared_ptr<UnitData> data) override;
  void OnTakeDamage(Unit* damageBy, float damage, float displayDamage) override;
  void OnDeath(Unit* killedBy) override;
  void OnDespawn() override;
  void OnRotate(const glm::quat& angle) override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;

 protected:
  void Update() override;

 private:
  struct Shot {
    engine::CancelAction pending;
    engine::Handle<engine::GameObject> laser;
    engine::TweenHandle flight;
  };
  engine::Routine ShootingLoop();
  glm::vec3 Muzzle() const;
  void EndShot(Shot& shot);
  /// Stops the firing and every shot of this life: nothing of it may hit after the gun is gone.
  void StopAll();

  GunData* gunData_ = nullptr;
  engine::RoutineId shooting_;
  std::vector<std::shared_ptr<Shot>> shots_;
  int shotsFired_ = 0;
};

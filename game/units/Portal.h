#pragma once
// The world's exit: sealed by one key lock per outpost of the world and blocked by its obstacle
// until every lock is open. A hero holding the world's highest tool who stands in the open portal
// starts the time travel: the clock spins to the next age while the world slows to a standstill
// and the hero is pulled in; at its end the next world loads. Leaving the portal cancels it.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/particles/ParticleRecipe.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/units/PortalData.h"
#include "game/world/Structure.h"

class KeyDisplay;
class Player;
class TimeClock;

class Portal : public Structure {
 public:
  using Data = PortalData;

  /// Where the key display floats, above the portal's middle.
  static constexpr glm::vec3 kKeyDisplayPosition{0.0f, 2.41f, 0.0f};
  /// The cinematic's clock runs back from this level to the first.
  static constexpr int kCinematicFromLevel = 10;
  /// Lightning bolts where the keys land.
  static constexpr int kKeyLightning = 25;
  /// The pull's jolt sounds at most once per this many real seconds.
  static constexpr float kJoltInterval = 0.4f;

  /// Where waypoints point (authored).
  engine::PartHandle<engine::GameObject> wayPointTarget;
  /// Blocks the way while the portal is sealed (authored).
  engine::PartHandle<engine::GameObject> obstacle;
  /// Sparks drawn in while the clock runs (authored).
  engine::PartHandle<engine::ParticleSystem> sparksPS;
  /// Pull strength over the travel's progress (0 … 2.25; authored).
  engine::ParticleCurve forceCurve;

  /// The bound record; none until bound.
  PortalData* portalData = nullptr;
  /// The hero stands in the portal.
  bool interacted = false;

  /// One lock per outpost record of the world, discovered or not, so the count a player reads on
  /// the portal never changes as outposts come out of the dark.
  int RequiredKeyTotal() const;
  bool IsComplete() const;
  int RequiredKeyAmount() const;
  /// The world's highest tool: the required-tool display asks for it.
  int GetDominationLevel() const override;
  /// The key display while it is out (none while culled, complete or before the model).
  KeyDisplay* Keys() const;
  /// The clock while the travel runs.
  TimeClock* Clock() const;
  /// True from StartTimer until StopTimer.
  bool Travelling() const { return static_cast<bool>(timeClock_.Get()); }

  void SetData(std::shared_ptr<UnitData> data) override;
  Pool GetSpawnKey() const override;
  bool ShouldSkipProgressbarSpawn() const override { return true; }
  bool ShouldSkipLevelBarSpawn() const override { return true; }
  bool CanSend() const override { return false; }
  bool CanReceive() const override { return false; }
  void OnInteractionBeginByOtherUnit(Unit& unit) override;
  void OnInteractionEndByOtherUnit(Unit& unit) override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnDespawnModel() override;
  void OnDespawn() override;

  /// Spawns the clock, locks the camera on the portal and runs the travel; `onComplete` runs on
  /// the frame after the clock has finished (never from inside the clock's own callback).
  void StartTimer(std::function<void()> onComplete);
  /// Despawns the clock (the world's speed comes back at once) and unlocks the camera. Harmless
  /// when no travel runs.
  void StopTimer();
  void SpawnTimeClock();
  void DespawnTimeClock();
  void OnSpawnKeyCanvas();
  void UpdateKeyDisplay();
  void OnDespawnKeyCanvas();

 protected:
  void Update() override;

 private:
  void ShowObstacle();
  /// The keys the hero sent have landed (once per request, however many icons flew).
  void OnKeysArrived();
  /// The pull of one clock update at progress `p`.
  void Pull(float p);
  void OnTravelDone();
  /// Runs `then` on the next frame unless the travel `travel` was cancelled meanwhile.
  static engine::Routine AfterTheClock(engine::Handle<Portal> portal, std::uint64_t travel, std::function<void()> then);

  engine::Handle<engine::GameObject> keyDisplay_;
  engine::Handle<engine::GameObject> timeClock_;
  /// Counts StartTimer and StopTimer calls: a travel's end that finds another count was cancelled.
  std::uint64_t travels_ = 0;
  /// The camera was locked on the portal by this travel.
  bool cameraLocked_ = false;
  /// Real time of the last jolt sound.
  double lastJolt_ = -1.0;
};

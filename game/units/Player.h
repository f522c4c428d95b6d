#pragma once
// The hero: the one evolver the user steers. Its equipment buffs set its stats (through its
// PlayerUser), the joystick sets its velocity, its light follows its vision, and outside the lit
// zones the darkness takes a hit point every 0.75 s until it dies and respawns at the base.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/CancelAction.h"
#include "engine/tween/Tween.h"
#include "game/meta/PlayerUser.h"
#include "game/units/Evolver.h"
#include "game/units/PlayerData.h"

class HeroJoystick;
class RadialMask;
class TerrainWaypoint;
class ZoneChecker;

class Player : public Evolver {
 public:
  using Data = PlayerData;

  /// How the hero died: to a unit (a killer is given) or to the darkness.
  enum class DeathReason : int { ZONE = 0, ENEMY = 1 };

  /// Speed figure of the joystick in the opening cinematic.
  static constexpr float kCinematicSpeed = 230.0f;
  /// The light is this much smaller than the vision radius.
  static constexpr float kLightInset = 0.45f;
  /// Zone damage: the first hit after this delay, then one per period.
  static constexpr float kZoneDamageDelay = 0.2f;
  static constexpr float kZoneDamagePeriod = 0.75f;
  static constexpr float kRespawnDelay = 1.25f;
  /// A spawn within this many seconds of the start puts the camera on the hero at once.
  static constexpr float kCameraSnapTime = 3.0f;
  /// The guidance waits this long while the first upgrades are being taught, and never longer
  /// than the cap; each time it guides to a structure, that structure's wait grows by the step.
  static constexpr float kAssistOnboardingDelay = 0.25f;
  static constexpr float kAssistMaxDelay = 4.0f;
  static constexpr int kWayTimeStep = 3;

  /// The hero's lit circle (authored).
  engine::PartHandle<RadialMask> radialMask;
  /// Measures whether the hero stands in a lit zone (authored).
  engine::PartHandle<ZoneChecker> zoneChecker;
  /// Objects shown only while the hero is alive (authored).
  std::vector<engine::PartHandle<engine::GameObject>> activeElements;
  /// The ground pointer of the guidance (authored); none leaves the hero unguided.
  engine::PartHandle<TerrainWaypoint> terrainWaypoint;
  /// The stick the hero walks by (authored); none leaves it standing.
  engine::PartHandle<HeroJoystick> joystick;
  /// The hero reads its joystick every frame while this is set.
  bool joystickEnabled = true;
  /// Set while the hero stands inside the arrival portal.
  bool insidePortal = false;
  /// Set while the evolution ceremony plays (bar refreshes wait for its end).
  bool evolving = false;

  /// The ceremony's effects (authored): the reveal's burst, a devolution's, the ring of every
  /// change, the arrows up and down, and the charge that glows around the tool while it lasts.
  engine::PartHandle<engine::ParticleSystem> evolvePs;
  engine::PartHandle<engine::ParticleSystem> devolvePs;
  engine::PartHandle<engine::ParticleSystem> ps;
  engine::PartHandle<engine::ParticleSystem> psUP;
  engine::PartHandle<engine::ParticleSystem> psDOWN;
  engine::PartHandle<engine::ParticleSystem> immersePs;

  /// Special forms last this long (seconds).
  static constexpr int kSpecialFormSeconds = 30;
  /// A Powerful form carries at least this much.
  static constexpr int kPowerfulCarry = 50;
  /// Two arrows (up or down) are never played closer than this (real seconds).
  static constexpr float kUpDownInterval = 0.4f;
  /// The ceremony's charge when the charge effect is missing (seconds).
  static constexpr float kDefaultImmerseDuration = 1.4f;
  /// The arrival: the hero grows out of the portal after this wait (real seconds).
  static constexpr float kArrivalGrowDelay = 1.5f;
  /// The arrival waits at most this long for its replay to load (real seconds).
  static constexpr float kArrivalReplayWait = 3.0f;

  /// The hero as an owner of equipment; bound to the record by SetData.
  PlayerUser& User() const;
  PlayerData* PublicData() const { return playerData_; }

  // ---- stats ----
  float MaxHealth() const override;
  float BaseDamage() const override;
  float FinalDamage() const override;
  float BaseSpeed() const override;
  float FinalSpeed() const override;
  float FinalHitRate() const override;
  int CumulativeCapacity() const override;
  virtual float BaseVision() const;
  virtual float FinalVision() const;
  /// The radius the light and the zone checker have now.
  float LightRadius() const { return lightRadius_; }

  // ---- movement ----
  /// The joystick's direction (screen right, screen up; length at most 1).
  void OnReceiveEvent_Direction(glm::vec2 joystick);
  /// Zeroes the body's velocity.
  void StopRigid();

  // ---- vision and zones ----
  /// Brings the light and the zone checker to the vision radius, at once or with a 0.5 s tween.
  void UpdateVisionElements(bool animate);
  virtual void OnVisionParameterChanged(float previousValue);
  /// True when the hero stands inside a lit zone.
  void OnReceiveEvent_ZoneState(bool inside);
  bool TakingZoneDamage() const;

  // ---- buffs ----
  void OnBuffParametersChanged(const std::vector<IUser::BuffPair>& previousBuffPairs);
  void OnCapacityParameterChanged(int previousValue);

  // ---- keys ----
  void TransactionKey(int amount);
  /// Gives up to `requestAmount` keys to `target`; returns how many were given.
  int RequestKey(engine::GameObject& target, int requestAmount, std::function<void()> onComplete);
  void UpdateKeyDisplay();
  void PunchKeyDisplay(bool repeat);

  // ---- guidance ----
  /// Picks the structure the hero should head for next and, after a wait (`forcedDelay` when
  /// given, never more than 4 s), points the ground pointer at it. An earlier wait is replaced.
  void Assist(std::optional<float> forcedDelay = std::nullopt);
  /// Points the ground pointer at `target` after the wait of Assist, as if Assist had chosen it.
  void AssistTo(Unit& target, std::optional<float> forcedDelay = std::nullopt);
  /// Cancels a pending guidance and hides the ground pointer.
  void StopAssists();
  /// Points the ground pointer at `target` at once; none hides it.
  void TerrainWaypointTo(Unit* target);
  /// The structure Assist would guide to now, or none.
  Unit* AssistTarget() const;
  /// A guidance is waiting to point.
  bool AssistPending() const;

  // ---- enemy damage ----
  void SegmentEnemyDamage(float value);
  float SegmentEnemyDamageValue() const;

  // ---- tool ----
  ToolType MaxToolTypeAchieved() const { return playerData_ ? playerData_->maxTool : ToolType::Tool1; }
  ToolType LastToolStar() const { return playerData_ ? playerData_->lastToolStar : ToolType::Tool1; }
  void SetLastToolStar(ToolType type) {
    if (playerData_) playerData_->lastToolStar = type;
  }
  /// The saved tool is below the house's unlocked one.
  static bool CanEvolve();

  // ---- overrides ----
  void SetData(std::shared_ptr<UnitData> data) override;
  bool SkipCulling() const override { return true; }
  /// No bars while the hero is still inside the arrival portal.
  bool ShouldSkipProgressbarSpawn() const override;
  bool ShouldSkipLevelBarSpawn() const override;
  bool IsInteracting(const Unit& unit) const override { return CurrentInteractedUnit.Get() == &unit; }
  glm::vec4 GetProgressBarColor() const override;
  glm::vec4 GetProgressBarFullColor() const override;
  bool ShouldSkipInteraction(const Unit* unit) const override;
  bool CullPositiveTransition(bool animate, Unit* unit) override;
  void OnToolAnimation(Unit& unit) override;
  int OnHit(Unit& target) override;
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override;
  void RefreshProgressBar() override;
  void RefreshProgressBarNow() override;
  void OnRiseSfx() override;
  void PlaySfx(SFX key, std::optional<float> volume = std::nullopt) override;
  void PlaySfxGroup(SFXGROUP group, std::optional<float> volume = std::nullopt) override;
  void OnHapticEffects() override;
  void OnCapacityFull() override;
  /// The reason the sensor's first choice was passed over (a full load) is gone, or a full load
  /// leaves the node for the building beside it: either way the hero takes what its sensor
  /// chooses now, at the next frame.
  void OnCapacityEmpty() override;
  void OnDeploy() override;
  // ---- evolution ceremony and special forms ----
  /// The ceremony of an evolution (charge, drums, reveal, new model) or the instant end of a
  /// devolution; the model, the rooms, the sensor and the bars follow the new tool at its end.
  void OnEvolutionComplete(bool evolved) override;
  /// Stops a ceremony where it is (a death, another evolution): nothing of it plays on.
  void CancelEvolveAnimation();
  /// Remembers a new best ordinary tool and reports it.
  void CheckUniqueUpgrade();
  /// Resumes the saved special form (its countdown, the fever's speed and flame).
  void StartSpecialForm();
  /// Ends the special form now: a Powerful hero goes back to its unlocked tool.
  void StopSpecialStuff();
  /// 30 s of 1.25 swings a second.
  void FeverMode();
  /// 30 s with the age's rewarded tool `toolType`, carrying at least 50.
  void SpecialFormPowerful(ToolType toolType);
  /// Fills the hero to its capacity and evolves it to the unlocked tool at once.
  void InstantEvolve(bool stopSpecialStuff);
  /// The tool-unlock screen closed: evolve now (`evolve`) or only re-check the load.
  void CorrectToolLevel(bool evolve);
  /// One short of the capacity of the tool just below the unlocked one (never negative).
  void EdgeFill();
  /// The opening scene's saber, at once.
  void LightSaberEvolve();
  /// The tool knocked aside by a shot.
  void Deflect(bool left);
  /// Cancels the pending fever flame and hands the one out back.
  void RefundSpecialParticle();
  /// The next age's first tool, mounted hidden in the hero's tool.
  void SpawnPortalTool();
  void DespawnPortalTool();
  void CancelAsyncPortalToolSpawn();
  /// The portal tool while it is out.
  engine::GameObject* PortalTool() const { return portalTool_.Get(); }
  /// The arrival in a new age: the hero grows out of the light, the camera shows the exit portal
  /// and the replay of the kidnappers' jump plays there; the joystick comes back at its end, or
  /// as soon as there is nothing to show.
  void TeleportSequence();
  /// The fever's flame while it is on the hero.
  engine::GameObject* SpecialParticle() const { return specialParticle_.Get(); }
  /// The special form's countdown is running.
  bool SpecialCountdownRunning() const { return specialCountdown_.IsActive(); }
  /// The evolve sound a change to `toolType` plays: the numbered evolve sounds, counted from the
  /// world's first tool and kept within them.
  static SFX EvolveSound(ToolType toolType);
  void OnDeath(Unit* killedBy) override;
  void OnPositionChanged() override;
  /// The hero's model shows through whatever stands between it and the camera (a tree, a house).
  void OnSpawnModelFinished(bool naturalSpawn) override;
  /// The hero's see-through silhouette colour.
  static constexpr glm::vec4 kSeeThrough{1.0f, 0.93f, 0.78f, 0.6f};

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void SyncUser() const;
  /// Follows the zone checker's event (once per checker).
  void ConnectZoneChecker();
  void DisconnectZoneChecker();
  void SetLightRadiusNow(float radius);
  void StartZoneDamage();
  void StopZoneDamage();
  engine::Routine ZoneDamageLoop();
  void PunchProgressBar();
  void PunchFull();
  /// With no room to respawn beside (the cinematic world), the hero comes back where the
  /// cinematic record places it.
  void PlaceForRespawnWithoutRoom();

  /// The ceremony's reveal (after its charge).
  void RevealEvolution();
  /// The end of every change: sensor, rooms, model and bars follow the new tool.
  void CompleteEvolution(bool evolved);
  /// Plays the arrow up or down unless one played less than 0.4 s ago.
  void PlayUpDown(bool up);
  void EndArrival(std::uint64_t arrival);
  /// At the exit portal: the replay jumps in (waited for a little when it loads late), then the
  /// objective shows and the hero is handed back.
  engine::Routine PlayArrivalReplay(std::uint64_t arrival, engine::Handle<engine::GameObject> portal, bool waitForTap);
  double Now() const;

  PlayerData* playerData_ = nullptr;
  engine::TweenHandle evolutionDelay_;
  engine::Handle<engine::AudioSource> drumSource_;
  double lastUpDown_ = -1.0;
  engine::TweenHandle specialCountdown_;
  engine::Handle<engine::GameObject> specialParticle_;
  SpecialType specialParticleType_ = SpecialType::None;
  engine::CancelAction specialParticleRequest_;
  engine::Handle<engine::GameObject> portalTool_;
  Pool portalToolKey_ = Pool::Image;
  engine::CancelAction portalToolRequest_;
  /// Counts arrivals: the steps of one left over when another begins do nothing.
  std::uint64_t arrivals_ = 0;
  engine::Handle<engine::GameObject> arrivalReplay_;
  engine::TweenHandle arrivalTween_;
  mutable std::optional<PlayerUser> user_;
  /// The record the owner is bound to before the first SetData.
  mutable PlayerData unbound_;
  float lightRadius_ = 0.0f;
  engine::TweenHandle visionTween_;
  /// The guidance's wait before it points.
  engine::TweenHandle assistDelay_;
  engine::RoutineId zoneDamage_;
  engine::Handle<ZoneChecker> connectedChecker_;
  engine::SignalId zoneConnection_;
  /// The joystick drove the hero in the last frame.
  bool stickEngaged_ = false;
  /// The sensor's choice is taken again at the next update.
  bool rereadSensor_ = false;
};

/*
 * Takes keys from the hero until as many are placed as the world's record holds outposts, then
 * draws the hero in for a timed travel that ends in loading a level. Stepping in either pays keys
 * or starts the timer; keys that land and complete the count send a hero still inside through the
 * same entry again. While the clock runs it drives the pull, and its end is handed to a world
 * routine that finishes the travel one frame later. A serial number raised at each start and stop
 * makes the end of an abandoned travel do nothing.
 */
#include "game/units/Portal.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "game/channel/CustomAnalytics.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/VisualData.h"
#include "game/ui/KeyDisplay.h"
#include "game/units/Player.h"
#include "game/units/TimeClock.h"
#include "game/world/IStructureLinks.h"
#include "game/world/IWorldLinks.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"

namespace {

Follower* CameraFollower() {
  CameraManager* camera = CameraManager::THIS;
  return camera ? camera->camFollower.Get() : nullptr;
}

// Draws points in the enclosing cube and rejects those outside the sphere, which keeps the result
// uniform. Roughly half the draws are kept, so the loop takes about two rounds on average.
glm::vec3 RandomInUnitSphere(engine::Random& random) {
  glm::vec3 p;
  do {
    p = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
  } while (glm::dot(p, p) > 1.0f);
  return p;
}

}  // namespace

// ---- values ----

int Portal::RequiredKeyTotal() const {
  // The total is counted from the saved unit records, so an outpost counts whatever its state.
  // With no world or no record it is 0, which makes a portal that has data complete.
  const World* world = World::THIS;
  const WorldData* record = world ? world->SavedData().get() : nullptr;
  if (!record) return 0;
  return static_cast<int>(std::count_if(record->unitDatas.begin(), record->unitDatas.end(), [](const auto& unit) {
    return unit && unit->type == UnitType::Outpost;
  }));
}

bool Portal::IsComplete() const { return portalData && portalData->current >= RequiredKeyTotal(); }

// With 4 outposts and 1 key placed this gives 3; without portal data it gives all 4. The floor of
// 0 covers a record that holds more keys than the world has outposts.
int Portal::RequiredKeyAmount() const { return std::max(0, RequiredKeyTotal() - (portalData ? portalData->current : 0)); }

int Portal::GetDominationLevel() const { return static_cast<int>(IWorldLinks::Get().MaxToolOfWorld()); }

Pool Portal::GetSpawnKey() const {
  if (LevelManager::CinematicLevel) return Pool::PortalCinematic1;
  // Levels past 5 reuse the fifth model and levels below 1 the first. The arithmetic needs the
  // five portal keys to be consecutive in Pool: level 3 is Portal1 plus 2.
  const int level = std::clamp(LevelManagerBase::CurrentLevelIndex(), 1, 5);
  return static_cast<Pool>(static_cast<int>(Pool::Portal1) + level - 1);
}

KeyDisplay* Portal::Keys() const {
  engine::GameObject* object = keyDisplay_.Get();
  return object ? object->GetComponent<KeyDisplay>() : nullptr;
}

TimeClock* Portal::Clock() const {
  engine::GameObject* object = timeClock_.Get();
  return object ? object->GetComponent<TimeClock>() : nullptr;
}

// ---- set-up ----

void Portal::SetData(std::shared_ptr<UnitData> data) {
  // A borrowed pointer, taken before the move below empties `data`. It stays null when the record
  // is of another type, and the portal then never counts as complete.
  portalData = dynamic_cast<PortalData*>(data.get());
  interacted = false;
  if (World* world = World::THIS) world->OutPortal = engine::Handle<Unit>(this);
  Structure::SetData(std::move(data));
  ShowObstacle();
}

void Portal::ShowObstacle() {
  if (engine::GameObject* block = obstacle.Get()) block->SetActive(!IsComplete());
}

void Portal::Update() {
  Structure::Update();
  // The same face toward the camera wherever the camera stands.
  const CameraManager* camera = CameraManager::THIS;
  const engine::GameObject* eye = camera ? camera->gameCameraTransform.Get() : nullptr;
  if (!eye) return;
  glm::vec3 flat = Position() - eye->GetTransform().Position();
  flat.y = 0.0f;
  // With the camera straight above or below there is no horizontal direction, so the last yaw is
  // kept instead of snapping to 0.
  if (glm::dot(flat, flat) < 1e-6f) return;
  // The angle is measured from +z toward +x: a portal due +x of the camera gets 90 degrees, so its
  // forward axis points away from the camera.
  const float yaw = glm::degrees(std::atan2(flat.x, flat.z));
  GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
}

// ---- key display ----

void Portal::OnSpawnModelFinished(bool naturalSpawn) {
  Structure::OnSpawnModelFinished(naturalSpawn);
  OnSpawnKeyCanvas();
}

void Portal::OnDespawnModel() {
  Structure::OnDespawnModel();
  OnDespawnKeyCanvas();
}

void Portal::OnSpawnKeyCanvas() {
  // Returning an earlier display first keeps a repeated call from losing its handle and leaving it
  // out of the pool.
  OnDespawnKeyCanvas();
  if (!IsVisibleByCullSystem() || IsComplete()) return;
  engine::GameObject* object = PoolManager::Spawn(Pool::KeyDisplay);
  if (!object) return;
  keyDisplay_ = object->GetHandle();
  if (KeyDisplay* keys = Keys()) keys->Follow(GetTransform(), kKeyDisplayPosition);
  UpdateKeyDisplay();
}

void Portal::UpdateKeyDisplay() {
  if (KeyDisplay* keys = Keys()) keys->Show(portalData ? portalData->current : 0, RequiredKeyTotal());
}

void Portal::OnDespawnKeyCanvas() {
  engine::GameObject* object = keyDisplay_.Get();
  keyDisplay_.Reset();
  if (!object) return;
  if (KeyDisplay* keys = object->GetComponent<KeyDisplay>()) keys->ResetDisplay();
  PoolManager::Despawn(Pool::KeyDisplay, *object);
}

// ---- the hero in the portal ----

void Portal::OnInteractionBeginByOtherUnit(Unit& unit) {
  auto* hero = dynamic_cast<Player*>(&unit);
  if (!hero || unit.GetUnitType() != UnitType::Player) return;
  // Set before any payment, because OnKeysArrived reads it later to learn whether the hero is
  // still inside.
  interacted = true;
  SetSecondaryVisualVisible(false);
  Vibrate(&VisualData::Vib::enterPortalVib);
  const bool cinematic = LevelManager::CinematicLevel;
  if (!cinematic && !IsComplete()) {
    KeyDisplay* keys = Keys();
    engine::GameObject& target = keys ? keys->FlightTarget() : Owner();
    const engine::Handle<Portal> self(this);
    const std::uint64_t binding = BindingSerial();
    const int given = hero->RequestKey(target, RequiredKeyAmount(), [self, binding] {
      // A portal handed out again (another world) is not the one these keys were sent to.
      if (Portal* portal = self.Get(); portal && portal->BindingSerial() == binding) portal->OnKeysArrived();
    });
    if (given > 0 && keys) keys->Punch(0.25f);
    // Placed at once, with the hero's count lowered at once: a save written while the keys fly
    // holds every key in one of the two records.
    if (portalData) portalData->current += given;
    // Nothing to give: the hero is guided onward and the missing amount is shown. When keys were
    // given, both wait for OnKeysArrived.
    if (given == 0) {
      hero->Assist();
      DisplayRequiredKey(RequiredKeyAmount());
    }
    return;
  }
  if (!cinematic) {
    Structure::OnInteractionBeginByOtherUnit(unit);
    // A tool below the world's top one starts no travel. The cinematic world skips this test here,
    // but OnTravelDone applies it to both.
    if (static_cast<int>(hero->GetToolType()) < GetDominationLevel()) return;
  }
  AudioManagerExtensions::PlayOneShot(SFX::PortalInteractionBegin);
  StartTimer([self = engine::Handle<Portal>(this)] {
    if (Portal* portal = self.Get()) portal->OnTravelDone();
  });
}

// The record already includes these keys, so only the display has to catch up. If several flights
// are under way, the first to land can already find the portal complete.
void Portal::OnKeysArrived() {
  UpdateKeyDisplay();
  ParticleManagerExtensions::Emit(Particle::Lightning, kKeyLightning, Position() + kKeyDisplayPosition);
  Player* hero = World::Hero();
  if (IsComplete()) {
    DespawnRequiredToolDisplay();
    ShowObstacle();
    OnDespawnKeyCanvas();
    IStructureLinks::Get().OnPortalUnlocked();
    // Still inside: the open portal takes the hero as if it had just walked in.
    if (interacted && hero) OnInteractionBeginByOtherUnit(*hero);
    return;
  }
  if (interacted) DisplayRequiredKey(RequiredKeyAmount());
  if (hero) hero->Assist();
}

void Portal::OnInteractionEndByOtherUnit(Unit& unit) {
  Structure::OnInteractionEndByOtherUnit(unit);
  if (unit.GetUnitType() != UnitType::Player) return;
  interacted = false;
  SetSecondaryVisualVisible(true);
  // Read before StopTimer ends the travel, so that the sound plays only when leaving interrupts
  // one.
  const bool travelling = Travelling();
  StopTimer();
  if (travelling) AudioManagerExtensions::PlayOneShot(SFX::PortalInteractionBegin);
}

// ---- the travel ----

void Portal::SpawnTimeClock() {
  DespawnTimeClock();
  engine::GameObject* object = PoolManager::Spawn(Pool::TimeClock);
  if (!object) return;
  timeClock_ = object->GetHandle();
}

void Portal::DespawnTimeClock() {
  engine::GameObject* object = timeClock_.Get();
  timeClock_.Reset();
  if (!object) return;
  if (TimeClock* clock = object->GetComponent<TimeClock>()) clock->OnDespawn();
  PoolManager::Despawn(Pool::TimeClock, *object);
}

// The handle and the callback are taken by value because the coroutine outlives its caller's
// frame. After the wait the portal may be gone, so it is looked up again before use.
engine::Routine Portal::AfterTheClock(engine::Handle<Portal> portal, std::uint64_t travel, std::function<void()> then) {
  co_await engine::NextFrame{};
  Portal* p = portal.Get();
  if (!p || p->travels_ != travel) co_return;  // left, or another travel began
  if (then) then();
}

void Portal::StartTimer(std::function<void()> onComplete) {
  // Ends any earlier travel and frees the camera before this one claims them. With travels_ at 4,
  // the stop makes it 5 and this travel becomes 6, so an end still waiting with 4 is ignored.
  StopTimer();
  SpawnTimeClock();
  const std::uint64_t travel = ++travels_;
  if (Follower* follower = CameraFollower()) {
    follower->Lock(GetTransform());
    // Remembers that the lock is this portal's own, so StopTimer never releases a camera it did
    // not lock.
    cameraLocked_ = true;
  }
  const bool cinematic = LevelManager::CinematicLevel;
  const int level = LevelManagerBase::CurrentLevelIndex();
  const int from = cinematic ? kCinematicFromLevel : level;
  const int to = cinematic ? 1 : level + 1;
  const engine::Handle<Portal> self(this);
  // The travel's end is taken on the next frame, from the world's own routines: the next world is
  // never loaded from inside the clock's callback, and the clock that called is gone by then.
  auto finish = [self, travel, onComplete = std::move(onComplete)] {
    World* world = World::THIS;
    if (world) world->StartRoutine(AfterTheClock(self, travel, onComplete));
  };
  TimeClock* clock = Clock();
  if (!clock) {
    engine::Log::Warning("Portal: no time clock could be spawned; the travel ends without it");
    finish();
    return;
  }
  const VisualData* visual = SSingleton<VisualData>::THIS;
  // Without VisualData the duration falls back to 1. The step callback holds a handle, so a portal
  // destroyed meanwhile is simply skipped.
  clock->AnimateTime(from, to, visual ? visual->portalDuration : 1.0f,
                     [self](float p) {
                       if (Portal* portal = self.Get()) portal->Pull(p);
                     },
                     finish);
}

void Portal::StopTimer() {
  // Raised even when no clock is running, since the clock may have finished and its end still be
  // waiting for the next frame.
  ++travels_;
  DespawnTimeClock();
  if (cameraLocked_) {
    cameraLocked_ = false;
    if (Follower* follower = CameraFollower()) follower->Unlock();
  }
}

void Portal::Pull(float p) {
  engine::Scene& scene = GetScene();
  if (CameraManager* camera = CameraManager::THIS)
    if (Shaker* shaker = camera->camShaker.Get()) shaker->ManuelShake(RandomInUnitSphere(scene.CosmeticRandom()) * 0.15f * p);
  // The world stands still by the end: the pull moves on real time.
  const float dt = scene.GetTime().UnscaledDeltaTime();
  if (Player* hero = World::Hero(); hero && interacted) {
    glm::vec3 toward = Position() - hero->Position();
    toward.y = 0.0f;
    // The share of the remaining distance covered in this call. Where the curve gives 1, a frame
    // of 1/60 s moves the hero about 13% closer; the cinematic factor makes that 1.33, which the
    // cap below turns into landing on the centre without overshooting.
    const float strength = forceCurve.Evaluate(p) * dt * 8.0f * (LevelManager::CinematicLevel ? 10.0f : 1.0f);
    hero->SetFlatPosition(hero->Position() + toward * std::min(strength, 1.0f));
  }
  // Truncation gives 2 sparks at p = 0.5 and 5 at p = 1; anything lower than 2 becomes 1, so each
  // call emits.
  int sparks = static_cast<int>(p * 5.0f);
  if (sparks < 2) sparks = 1;
  if (engine::ParticleSystem* ps = sparksPS.Get())
    ps->Emit(sparks);
  else
    ParticleManagerExtensions::Emit(Particle::Sparks, sparks, Position() + kKeyDisplayPosition);
  const double now = scene.GetTime().UnscaledTotalTime();
  // A negative time means no jolt has played yet, so the first call sounds at once. Later ones are
  // spaced by real time, however often the clock calls.
  if (lastJolt_ < 0.0 || now - lastJolt_ >= kJoltInterval) {
    lastJolt_ = now;
    AudioManagerExtensions::PlayOneShot(SFX::PortalJolt, 0.15f);
  }
}

void Portal::OnTravelDone() {
  Player* hero = World::Hero();
  // Checked when the clock ends, not only at entry. A hero that is gone or below the top tool
  // still gets the timer stopped and the camera freed, but no level is loaded.
  const bool ready =
      hero && static_cast<int>(hero->GetToolType()) >= static_cast<int>(IWorldLinks::Get().MaxToolOfWorld());
  StopTimer();
  if (!ready) return;
  if (!LevelManager::CinematicLevel) {
    World::LevelComplete(false);
    return;
  }
  GameManager* manager = GameManager::THIS;
  if (manager) manager->CompleteCinematicVersionKey();
  World::ExecutePortalPlayerStuff();
  if (SaveManagerCore* saves = SaveManagerCore::THIS; saves && saves->SaveData) {
    saves->SaveData->evloverCount = 1;
    CustomAnalytics::Weapon_Stats(saves->SaveData->level, 1);
  }
  // Loading comes last, after the cinematic is marked complete and the saved count is set.
  if (manager) manager->LoadCurrentLevel();
}

void Portal::OnDespawn() {
  StopTimer();
  OnDespawnKeyCanvas();
  interacted = false;
  // Another portal may have registered itself through SetData since, so the world's link is
  // cleared only while it still points here.
  if (World* world = World::THIS; world && world->OutPortal.Get() == this) world->OutPortal.Reset();
  Structure::OnDespawn();
}

#pragma once
// The one scene: owns every game object, runs the frame, owns the routine scheduler, the tweens,
// the clocks and the random streams. The frame order, which tests rely on:
//   1. input systems
//   2. fixed steps: FixedUpdate of every component, fixed-loop tweens, then the systems' fixed
//      step (physics, which dispatches its trigger events after stepping), as many times as the
//      0.02 s accumulator of *scaled* time allows, at most kMaxFixedStepsPerFrame
//   3. Start (first frame only) and Update of every active and enabled component
//   4. routines
//   5. normal-loop tweens
//   6. LateUpdate, then late-loop tweens
//   7. render systems
//   8. end of frame: end-of-frame routines, then deferred destruction
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PhaseList.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"

namespace engine {

class Scene;

/// A per-frame service the scene drives (input, physics, render). Systems are not components:
/// they exist once per scene and are called in registration order within their phase.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void Input(Scene&) {}
  virtual void FixedStep(Scene&, float step) { (void)step; }
  virtual void Render(Scene&) {}
};

class Scene {
 public:
  static constexpr int kMaxFixedStepsPerFrame = 5;
  /// Longest frame the scene accepts; a longer stall is played as this much time.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  /// Without a clock the system clock is used.
  explicit Scene(std::uint64_t seed = 1, std::shared_ptr<Clock> clock = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  /// Deactivates now; OnDestroy and deletion happen at the end of the frame (children too).
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  /// Runs deferred destruction at once (outside a frame: tests and teardown).
  void FlushDestroyed();
  GameObject* Find(const std::string& name) const;
  std::size_t ObjectCount() const { return objects_.size(); }
  /// Components the next fixed step, update and late update would visit (active, enabled and
  /// with that hook, or not started yet for the first two).
  std::size_t FixedUpdateCount() const { return fixedPhase_.Size(); }
  std::size_t UpdateCount() const { return updatePhase_.Size(); }
  std::size_t LateUpdateCount() const { return latePhase_.Size(); }
  /// Counts changes of any object's layer, so that what depends on layers (trigger overlaps)
  /// re-reads them only after one.
  std::uint64_t LayerChanges() const { return layerChanges_; }

  /// Runs one frame of `unscaledDelta` real seconds.
  void Frame(float unscaledDelta);
  /// Sends OnApplicationPause(paused) to every component of every active object.
  void SendApplicationPause(bool paused);
  /// Offers the Back key to active and enabled components in creation order until one consumes it.
  bool SendBackKey();
  /// The game asks to end the program (the player chose to quit). The program's loop ends after
  /// the current frame and leaves as a player closing the window would.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  const Clock& GetClock() const { return *clock_; }
  /// Gameplay draws (what a replay must reproduce).
  Random& GameplayRandom() { return gameplay_; }
  /// Cosmetic draws (sound choice, particles, yaw) on their own stream, so adding an effect
  /// never changes the game's outcome.
  Random& CosmeticRandom() { return cosmetic_; }
  RoutineScheduler& Routines() { return routines_; }
  TweenManager& Tweens() { return tweens_; }

  /// Systems are owned by the scene and called in registration order.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  /// Components are visited in the order they were added to the scene.
  template <class F>
  void ForEachComponent(F&& f) const {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (components_[i] && !components_[i]->IsDestroyed()) f(*components_[i]);
  }

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component& component);
  void MarkDestroyed(GameObject& object);
  void CompactComponents();
  void NoteLayerChange() { ++layerChanges_; }
  static void StartIfNeeded(Component& c);

  Time time_;
  std::shared_ptr<Clock> clock_;
  Random gameplay_;
  Random cosmetic_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  float accumulator_ = 0.0f;
  std::vector<std::unique_ptr<GameObject>> objects_;  // roots and children alike
  std::vector<Component*> components_;                // creation order; null after removal
  bool componentsRemoved_ = false;                    // nulls wait in components_
  std::uint64_t nextOrder_ = 1;                       // creation order of the next component
  std::uint64_t layerChanges_ = 0;
  PhaseList fixedPhase_, updatePhase_, latePhase_;
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  bool tearingDown_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine

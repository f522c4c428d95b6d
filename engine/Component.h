#pragma once
// Behaviour attached to a game object. The scene calls the hooks in this order:
//   Awake        once, when the component is added;
//   OnEnable     when it becomes active and enabled (right after Awake if it already is);
//   Start        once, before its first Update (in the frame's update phase);
//   FixedUpdate  every fixed step; Update every frame; LateUpdate after routines and tweens;
//   OnDisable    when it stops being active and enabled (also before OnDestroy);
//   OnDestroy    at the end of the frame in which it (or its object) was destroyed.
// Only active and enabled components receive the per-frame hooks, triggers and the Back key.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Time;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  const Time& GetTime() const;

  bool Enabled() const { return enabled_; }
  /// Enabling or disabling calls OnEnable/OnDisable when the active-and-enabled state changes.
  void SetEnabled(bool enabled);
  /// Enabled, not destroyed, and its object active in the hierarchy (kept up to date, not walked).
  bool IsActiveAndEnabled() const { return activeAndEnabled_; }
  bool IsDestroyed() const { return destroyed_; }

  /// Starts a routine owned by this component; it stops when the component is disabled or destroyed.
  /// A component that is not active and enabled cannot start routines (returns none).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  /// Key under which this component's routines and tweens are owned.
  std::uintptr_t OwnerKey() const { return reinterpret_cast<std::uintptr_t>(this); }

  /// Per-frame hooks a class may have; the scene walks only the components that have the hook.
  enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
  /// The per-frame hooks `T` (or a class between it and Component) declares. A hook that cannot
  /// be told apart from the inherited empty one (hidden, overloaded) counts as declared.
  template <class T>
  static constexpr std::uint8_t FrameHooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
      hooks |= kFixedUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
      hooks |= kUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
      hooks |= kLateUpdateHook;
    return hooks;
  }

 protected:
  friend class GameObject;
  friend class Scene;
  friend class PhysicsWorld;  // delivers trigger enter/exit after each physics step

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// A trigger volume of `other` began or ended overlapping one of this object's colliders.
  virtual void OnTriggerEnter(GameObject& other) { (void)other; }
  virtual void OnTriggerExit(GameObject& other) { (void)other; }
  /// Sent to every component of an active object when the application is paused or resumed.
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  /// The Back key; return true to consume it so later components do not see it.
  virtual bool OnBackKey() { return false; }

 private:
  void SetActiveState(bool activeAndEnabled);
  /// Recomputes the active-and-enabled state and brings the scene's phase lists in line with it;
  /// called whenever the enabled, started or destroyed flag or the object's active-in-hierarchy
  /// state changes. Calls no hook.
  void RefreshState();

  GameObject* owner_ = nullptr;
  std::uint64_t order_ = 0;  // place in the scene's creation order
  std::uint8_t hooks_ = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
  std::uint8_t phases_ = 0;  // the phase lists it is in (FrameHook bits)
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool running_ = false;  // OnEnable was called and OnDisable not since
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace engine

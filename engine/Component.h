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
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  /// Starts a routine owned by this component; it stops when the component is disabled or destroyed.
  /// A component that is not active and enabled cannot start routines (returns none).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  /// Key under which this component's routines and tweens are owned.
  std::uintptr_t OwnerKey() const { return reinterpret_cast<std::uintptr_t>(this); }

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

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool running_ = false;  // OnEnable was called and OnDisable not since
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace engine

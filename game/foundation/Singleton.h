#pragma once
#include "engine/Component.h"

// The one instance of a scene manager, reached as `Singleton<T>::THIS` (or `T::THIS`). The game
// manager publishes every manager at scene creation, before any component runs its first frame;
// a manager does not publish itself (the cinematic's kidnap sequence is the one exception).
template <class T>
class Singleton : public engine::Component {
 public:
  /// The published instance; null before boot and after the instance was destroyed.
  inline static T* THIS = nullptr;

  ~Singleton() override {
    // A destroyed scene (a test's, the sim's at exit) never leaves a dangling instance behind.
    if (THIS == static_cast<void*>(this)) THIS = nullptr;
  }
};

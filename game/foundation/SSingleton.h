#pragma once
// An authored data asset published once at start-up for every reader (`SSingleton<GameData>::THIS`).
// The owner of the asset keeps it alive; readers never delete it.
template <class T>
struct SSingleton {
  /// The published asset; null until the game manager (or a test) publishes one.
  static inline T* THIS = nullptr;
};

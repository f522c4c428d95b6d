#pragma once
// Puts the preferences a frame changed on disk once the frame's updates are done, in one write
// however many keys were set: a settings toggle is on disk before the frame it was made in ends.
#include "engine/Scene.h"

namespace engine {

class Preferences;

class PreferencesWriter final : public SceneSystem {
 public:
  explicit PreferencesWriter(Preferences& preferences) : preferences_(preferences) {}
  /// The render phase comes after every update, late update and tween of the frame.
  void Render(Scene& scene) override;

 private:
  Preferences& preferences_;
};

}  // namespace engine

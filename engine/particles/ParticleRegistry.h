#pragma once
// The scene's list of enabled particle systems, in the order they were enabled, so a render
// backend draws them without searching the scene. Systems add and remove themselves.
#include <functional>
#include <vector>

#include "engine/Scene.h"

namespace engine {

class ParticleSystem;

class ParticleRegistry : public SceneSystem {
 public:
  /// The scene's registry, created on first use.
  static ParticleRegistry& Of(Scene& scene);

  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  /// Enabled systems; a system with no live particle is included (check ParticleCount()).
  const std::vector<ParticleSystem*>& Systems() const { return systems_; }

 private:
  std::vector<ParticleSystem*> systems_;
};

}  // namespace engine

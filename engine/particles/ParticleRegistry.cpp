/*
 * Keeps the scene's particle systems as non-owning pointers: adding one twice or removing an
 * unlisted one does nothing, and a removal keeps the order of the rest.
 */
#include "engine/particles/ParticleRegistry.h"

#include <algorithm>

namespace engine {

ParticleRegistry& ParticleRegistry::Of(Scene& scene) {
  if (auto* registry = scene.GetSystem<ParticleRegistry>()) return *registry;
  return scene.AddSystem<ParticleRegistry>();
}

void ParticleRegistry::Add(ParticleSystem& system) {
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void ParticleRegistry::Remove(ParticleSystem& system) {
  auto it = std::find(systems_.begin(), systems_.end(), &system);
  if (it != systems_.end()) systems_.erase(it);
}

}  // namespace engine

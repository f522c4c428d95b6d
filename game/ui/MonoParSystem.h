#pragma once
// A particle effect with lettering in it: plays the player's language version.
#include <memory>

#include "engine/Component.h"
#include "engine/particles/ParticleRecipe.h"

class MonoParSystem : public engine::Component {
 public:
  std::shared_ptr<const engine::ParticleRecipe> particleMaterialCN;
  std::shared_ptr<const engine::ParticleRecipe> particleMaterialEN;

 protected:
  void Start() override;
};

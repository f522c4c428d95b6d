/*
 * Picks one of two particle recipes by language at start; an unset recipe leaves the system with
 * the one it had.
 */
#include "game/ui/MonoParSystem.h"

#include "engine/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/ui/LocalizationLanguage.h"

void MonoParSystem::Start() {
  auto* particles = Owner().GetComponent<engine::ParticleSystem>();
  if (!particles) return;
  const auto& recipe = LocalizationLanguage::THIS().IsChinese() ? particleMaterialCN : particleMaterialEN;
  if (recipe) particles->SetRecipe(recipe);
}

/*
 * Awake caches the transform that every setter dereferences, so it must run before them; a ps
 * already assigned is kept.
 */
#include "game/foundation/ParticleUnit.h"

#include "engine/GameObject.h"
#include "game/foundation/Helper.h"

void ParticleUnit::Awake() {
  thisTransform = &GetTransform();
  if (!ps) ps = Owner().GetComponent<engine::ParticleSystem>();
}

void ParticleUnit::SetForward(const glm::vec3& forward) {
  // Compares squared length, so a vector shorter than about 0.00001 leaves the rotation unchanged.
  if (glm::dot(forward, forward) < 1e-10f) return;
  thisTransform->SetRotation(Helper::LookRotation(forward));
}

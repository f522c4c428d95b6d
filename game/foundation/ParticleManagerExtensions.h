#pragma once
// The calls every system uses to show an effect by key; nothing happens before boot.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/foundation/ParticleManager.h"

struct ParticleManagerExtensions {
  /// A pooled instance at `position` with identity rotation and unit scale, played.
  static void Play(Particle key, const glm::vec3& position) {
    Play(key, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
  }
  static void Play(Particle key, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    ParticleManager::Spawn(key, [position, rotation, scale](ParticleUnit& unit) {
      unit.SetPosition(position);
      unit.SetRotation(rotation);
      unit.SetScale(scale);
      unit.Play();
    });
  }
  /// Moves the key's shared emitter to `position` and emits `amount` particles there.
  static void Emit(Particle key, int amount, const glm::vec3& position) {
    ParticleManager::GetEmitInstance(key, [amount, position](ParticleUnit& unit) {
      unit.SetPosition(position);
      unit.Emit(amount);
    });
  }
  static void WarmUp(Particle key) { ParticleManager::WarmUp(key); }
  static void Despawn(ParticleUnit& unit, Particle key) { ParticleManager::Despawn(key, unit); }
};

#pragma once
// The component on every particle effect template: places and plays the effect's system. A
// pooled instance returns to its pool when its system finishes; a shared emitter never does.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "game/foundation/Particle.h"

class ParticleUnit : public engine::Component {
 public:
  engine::ParticleSystem* ps = nullptr;
  engine::Transform* thisTransform = nullptr;
  Particle Key = Particle::Sparks;
  /// This instance is the key's shared emitter (never pooled).
  bool EmitInstance = false;

  void SetPosition(const glm::vec3& p) { thisTransform->SetPosition(p); }
  void SetRotation(const glm::quat& r) { thisTransform->SetRotation(r); }
  void SetScale(const glm::vec3& s) { thisTransform->SetLocalScale(s); }
  /// Turns the effect so its +z looks along `forward` (ignored when zero).
  void SetForward(const glm::vec3& forward);
  void Play() {
    if (ps) ps->Play();
  }
  void Emit(int count) {
    if (ps) ps->Emit(count);
  }

 protected:
  void Awake() override;
};

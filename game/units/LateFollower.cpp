#include "game/units/LateFollower.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "game/world/World.h"

void LateFollower::FixedUpdate() {
  const Unit* hero = World::THIS ? World::THIS->player.Get() : nullptr;
  if (!hero) return;
  engine::Transform& t = GetTransform();
  const glm::vec3 at = t.Position();
  const glm::vec2 toward(hero->Position().x - at.x, hero->Position().z - at.z);
  const float distance = std::sqrt(toward.x * toward.x + toward.y * toward.y);
  if (distance >= kReach || distance < 1e-5f) return;
  const glm::vec2 step = toward / distance * (kSpeed * GetTime().DeltaTime());
  t.SetPosition(at + glm::vec3(step.x, 0.0f, step.y));
}

// A pooled enemy goes back to its pool disabled: the follower never comes along to its next use.
void LateFollower::OnDisable() { GetScene().Destroy(*this); }

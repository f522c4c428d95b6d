/*
 * Supplies the vector arithmetic and leg timing of a walk; the caller keeps the velocity and
 * passes in the clock.
 */
#include "game/units/TerritoryWalk.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Random.h"

glm::vec2 TerritoryWalk::NormalizedOrZero(glm::vec2 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length < 1e-5f ? glm::vec2(0.0f) : v / length;
}

glm::vec2 TerritoryWalk::TowardTerritory(engine::Random& random, glm::vec2 territory, glm::vec2 from) {
  glm::vec2 offset;
  // Redraws points from the square until one falls inside the unit circle, so directions are not
  // biased toward the corners.
  do {
    offset = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
  } while (glm::dot(offset, offset) > 1.0f);
  return NormalizedOrZero(territory + offset * kScatter - from);
}

void TerritoryWalk::Steer(glm::vec2& velocity, glm::vec2 target, float deltaTime, float rate) {
  // At rate 5, 0.1 s closes half the gap; the clamp stops long frames overshooting.
  velocity += (target - velocity) * std::clamp(deltaTime * rate, 0.0f, 1.0f);
}

void TerritoryWalk::BeginLeg(engine::Random& random, double now, float min, float max) {
  legLength_ = random.Range(min, max);
  legStart_ = now;
  walking = true;
}

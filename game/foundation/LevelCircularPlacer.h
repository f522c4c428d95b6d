#pragma once
#include <cmath>
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

// Level authoring aid: keeps its object on a circle around a centre while a level is laid out,
// so that rings of units are placed evenly. Nothing calls it during play.
class LevelCircularPlacer : public engine::Component {
 public:
  /// The centre of the circle.
  engine::Handle<engine::GameObject> t;
  /// Degrees around the centre, clockwise from +z seen from above.
  float angle = 0.0f;
  /// Distance from the centre in level-grid steps of 50 world units.
  float range = 0.0f;

  /// Moves the object onto the circle (the level tools call it after each edit).
  void Place() {
    const engine::GameObject* centre = t.Get();
    if (!centre) return;
    const float radians = glm::radians(angle);
    const glm::vec3 offset(std::sin(radians), 0.0f, std::cos(radians));
    GetTransform().SetPosition(centre->GetTransform().Position() + offset * (range * 50.0f));
  }
};

#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "game/foundation/Singleton.h"

// The lit circles over the dark ground: each zone's light and the hero's, fed to the ground
// shader. Emptied on every world load.
class RadialMaskManager : public Singleton<RadialMaskManager> {
 public:
  /// A lit circle on the ground plane: centre (x, z) and radius.
  struct Circle {
    glm::vec2 centerXZ{0.0f};
    float radius = 0.0f;
  };

  /// Forgets every circle of the old world.
  void ClearMasks() { circles.clear(); }

  std::vector<Circle> circles;
};

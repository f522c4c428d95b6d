#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

// The scene's sun: shines along its object's forward. The first active one is used; without one
// the render system lights from straight above at full strength.
class DirectionalLight : public Component {
 public:
  glm::vec3 Color() const { return color_; }
  void SetColor(const glm::vec3& colour) { color_ = colour; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }

 private:
  glm::vec3 color_{1.0f, 0.96f, 0.9f};
  float intensity_ = 1.0f;
};

}  // namespace engine

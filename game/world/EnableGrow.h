#pragma once
// Grows its object out of a hidden scale every time the object becomes active (a pad or badge
// that pops up when shown rather than appearing at once).
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/tween/Ease.h"

class EnableGrow final : public engine::Component {
 public:
  glm::vec3 hiddenScale{0.0f};
  float duration = 1.0f;
  engine::Ease ease = engine::Ease::OutBack;

 protected:
  void OnEnable() override;
};

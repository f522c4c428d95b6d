#pragma once
#include <glm/glm.hpp>

// One colour pair a colouriser applies: particle start colour and mesh base colour.
struct ColorizerData {
  glm::vec4 particleColor{1.0f};
  glm::vec4 materialColor{1.0f};

  template <class V>
  void Fields(V& v) {
    v("particleColor", particleColor);
    v("materialColor", materialColor);
  }
};

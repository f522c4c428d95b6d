#pragma once
#include <glm/glm.hpp>

namespace engine {

// A raw pointer event from the platform: the mouse (id kMouse) or one finger of a touch screen.
// Positions are window pixels from the bottom-left corner.
struct PointerInput {
  static constexpr int kMouse = -1;
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Move;
  int id = kMouse;
  glm::vec2 position{0.0f};
};

}  // namespace engine

#pragma once
#include <glm/glm.hpp>

namespace engine {

// The on-screen stick of a phone game: a press anywhere on the game screen sets its centre, and
// dragging away from it steers, full strength at `Radius()` pixels. Arrow keys or WASD steer when
// no finger does. The game reads Direction(); the HUD draws the stick at Origin() and Knob().
class VirtualJoystick {
 public:
  /// Screen-right and screen-up, length in [0, 1].
  glm::vec2 Direction() const;
  float Magnitude() const { return glm::length(Direction()); }
  /// True while a pointer drives the stick (not keys).
  bool Pressed() const { return pointerId_ != kNone; }
  bool Active() const { return Pressed() || keys_ != glm::vec2(0.0f); }
  /// Window pixels from the bottom-left.
  glm::vec2 Origin() const { return origin_; }
  glm::vec2 Knob() const;
  float Radius() const { return radius_; }
  void SetRadius(float pixels) { radius_ = pixels > 1.0f ? pixels : 1.0f; }

  /// The platform's pointer: a press not taken by the UI starts steering; only that pointer
  /// moves or releases the stick.
  void Press(int pointerId, const glm::vec2& position);
  void Move(int pointerId, const glm::vec2& position);
  void Release(int pointerId);
  /// Key axes, each -1, 0 or 1 (x right, y up).
  void SetKeys(const glm::vec2& axes) { keys_ = axes; }

 private:
  static constexpr int kNone = -1000;
  int pointerId_ = kNone;
  glm::vec2 origin_{0.0f};
  glm::vec2 current_{0.0f};
  glm::vec2 keys_{0.0f};
  float radius_ = 90.0f;
};

}  // namespace engine

/*
 * Turns the drag of one pointer, or the keys when none is held, into a steering vector no longer
 * than 1.
 */
#include "engine/input/VirtualJoystick.h"

namespace engine {

glm::vec2 VirtualJoystick::Direction() const {
  if (Pressed()) {
    const glm::vec2 d = (current_ - origin_) / radius_;
    const float len = glm::length(d);
    // With a radius of 90, a 45 pixel drag gives 0.5, while a 180 pixel drag gives 2 and is cut to
    // 1.
    return len > 1.0f ? d / len : d;
  }
  const float len = glm::length(keys_);
  return len > 0.0f ? keys_ / len : glm::vec2(0.0f);
}

glm::vec2 VirtualJoystick::Knob() const { return Pressed() ? origin_ + Direction() * radius_ : origin_; }

void VirtualJoystick::Press(int pointerId, const glm::vec2& position) {
  if (Pressed()) return;  // a second finger does not take the stick over
  pointerId_ = pointerId;
  origin_ = current_ = position;
}

void VirtualJoystick::Move(int pointerId, const glm::vec2& position) {
  if (pointerId == pointerId_) current_ = position;
}

void VirtualJoystick::Release(int pointerId) {
  if (pointerId == pointerId_) pointerId_ = kNone;
}

}  // namespace engine

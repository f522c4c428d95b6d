/*
 * Turns the aligned transform by the shortest arc that brings its up axis onto the direction of
 * the current target, then copies one part's local rotation to another, even when there is no
 * target to point at.
 */
#include "game/units/UpPointer.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

void UpPointer::SetStandImmediate() {
  SetStandTarget();
  Align();
}

void UpPointer::Align() {
  engine::GameObject* own = thisTransform.Get();
  engine::Transform& t = own ? own->GetTransform() : GetTransform();
  if (engine::GameObject* target = currentTarget.Get()) {
    const glm::vec3 d = target->GetTransform().Position() - t.Position();
    const float length = std::sqrt(glm::dot(d, d));
    // Too close to say where up is: the part stays as it is rather than snapping.
    if (length > 1e-5f) {
      const glm::vec3 up = d / length;
      const glm::vec3 current = t.Up();
      const float c = glm::dot(current, up);
      glm::quat turn;
      if (c < -0.999999f) {
        // Opposite ups: half a turn about any axis across them.
        glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), current);
        // An up axis lying along X gives a zero cross product, so Z is used instead.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), current);
        turn = glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
      } else {
        const glm::vec3 axis = glm::cross(current, up);
        // The half-angle form needs no trigonometry: at 90 degrees c is 0 and the axis has length
        // 1, which normalizes to w = 0.707.
        turn = glm::normalize(glm::quat(1.0f + c, axis.x, axis.y, axis.z));
      }
      t.SetRotation(glm::normalize(turn * t.Rotation()));
    }
  }
  engine::GameObject* copy = mimic.Get();
  engine::GameObject* source = mimicTarget.Get();
  if (copy && source) copy->GetTransform().SetLocalRotation(source->GetTransform().LocalRotation());
}

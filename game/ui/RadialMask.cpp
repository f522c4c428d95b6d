/*
 * Registering and setting a radius raise the shared Dirty flag; moving a mask does not, as
 * Position is read live.
 */
#include "game/ui/RadialMask.h"

#include <algorithm>

#include "engine/Transform.h"

void RadialMask::Register() {
  const engine::Handle<RadialMask> self(this);
  if (std::find(registered_.begin(), registered_.end(), self) == registered_.end()) registered_.push_back(self);
  Dirty = true;
}

void RadialMask::SetRadius(float radius) {
  radius_ = radius;
  Dirty = true;
}

glm::vec3 RadialMask::Position() const { return GetTransform().Position(); }

/*
 * Reads and sets the trigger disc's radius, reading 0 without a disc.
 */
#include "game/world/Discoverer.h"

#include "engine/GameObject.h"

float Discoverer::Radius() const {
  return sphereCollider ? sphereCollider->Radius() : 0.0f;
}

void Discoverer::SetRadius(float radius) {
  if (sphereCollider) sphereCollider->SetRadius(radius);
}

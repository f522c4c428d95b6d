/*
 * Finds the Unit on the direct parent of the touching collider and reports its coming and going to
 * connectedUnit; contacts lacking either unit are ignored.
 */
#include "game/world/Proxy.h"

#include "engine/GameObject.h"
#include "game/world/Unit.h"

namespace {
Unit* UnitAbove(engine::GameObject& collider) {
  engine::GameObject* parent = collider.Parent();
  return parent ? parent->GetComponent<Unit>() : nullptr;
}
}  // namespace

void Proxy::OnTriggerEnter(engine::GameObject& other) {
  Unit* unit = UnitAbove(other);
  if (connectedUnit && unit) connectedUnit->OnProxyBegin(*unit);
}

void Proxy::OnTriggerExit(engine::GameObject& other) {
  Unit* unit = UnitAbove(other);
  if (connectedUnit && unit) connectedUnit->OnProxyEnd(*unit);
}

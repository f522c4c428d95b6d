#pragma once
// A trigger around a unit that passes on who comes near: a unit whose collider (a child of the
// unit's object) enters is handed to the connected unit's OnProxyBegin, and on leaving to
// OnProxyEnd.
#include "engine/Component.h"

class Unit;

class Proxy : public engine::Component {
 public:
  /// The unit whose surroundings this trigger watches: authored in that unit's own tree, so it
  /// lives as long as this component.
  engine::PartHandle<Unit> connectedUnit;

 protected:
  void OnTriggerEnter(engine::GameObject& other) override;
  void OnTriggerExit(engine::GameObject& other) override;
};

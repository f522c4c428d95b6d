#pragma once
#include <glm/vec3.hpp>

#include "game/foundation/Pool.h"
#include "game/world/UnitType.h"

// The saved record of a world unit: what kind it is, where it stands and whether it has been
// revealed. Units mutate their record in place; saving writes the records as they are.
class UnitData {
 public:
  UnitData() = default;
  UnitData(UnitType type, glm::vec3 position, bool discovered) : type(type), position(position), discovered(discovered) {}
  explicit UnitData(UnitType type) : type(type) {}
  virtual ~UnitData() = default;

  /// The pool of the unit's model; `Cross` means the unit shows no model of its own.
  virtual Pool GetModelKey() const { return Pool::Cross; }
  /// Called by Discover after `discovered` was set.
  virtual void OnDiscover() {}
  virtual bool ForceForeshadow() const { return false; }
  virtual bool CanSpawn() const { return true; }

  void Discover() {
    discovered = true;
    OnDiscover();
  }
  /// The pool whose name is the name of `type` (Resource → Resource).
  Pool TypePoolKey() const { return PoolFromName(EnumName(type)).value_or(Pool::Image); }

  UnitType type = UnitType::Player;
  glm::vec3 position{0.0f};
  bool discovered = false;
};

#pragma once
// A trigger volume that keeps the units of chosen kinds that are in range and picks the one its
// owner interacts with: earlier kinds first, then the nearest. Everything it keeps is a handle, so
// a unit that left the world reads as gone and drops out at the next reassignment.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "game/world/UnitType.h"

class Unit;

class UnitSensor : public engine::Component {
 public:
  /// The kinds it reacts to, in priority order (authored).
  std::vector<UnitType> unitTypes;
  /// Where distances are measured from; none means this object.
  engine::PartHandle<engine::GameObject> thisTransform;
  /// Raised after every assignment, and when RequestNext moves on.
  engine::Signal<> onUnitSensorRead;
  /// Raised with a unit that leaves the range, or that was Current and was dispatched.
  engine::Signal<Unit&> onUnitDispatch;
  /// Units in range, ordered by the last assignment.
  std::vector<engine::Handle<Unit>> units;
  /// The chosen unit, or none.
  engine::Handle<Unit> Current;

  /// Every registered sensor (WarnAll reaches these).
  inline static std::vector<engine::Handle<UnitSensor>> UnitSensors;

  /// Empties the list and joins UnitSensors (once, however often it registers).
  void Register();
  static void Add(UnitSensor& sensor);
  /// Forgets every sensor (a new world record is being bound).
  static void Clear() { UnitSensors.clear(); }
  /// Forgets the units in range without raising anything.
  void ClearUnits();
  /// Orders the list, picks Current and raises onUnitSensorRead. Units that are gone, out of play,
  /// dead, or of kinds it does not sense drop out.
  void AssignUnit();
  /// AssignUnit after the owner's wishes changed.
  void Reassign() { AssignUnit(); }
  /// Moves Current to the unit after `unit` when there is one.
  void RequestNext(Unit& unit);
  /// Only while active: removes `unit`; when it was Current, raises onUnitDispatch and reassigns.
  void Dispatch(Unit& unit);
  /// Dispatch on every registered sensor: units call it when they die, hide or are used up.
  static void WarnAll(Unit& unit);
  /// As if `other` left the volume.
  void OnManualExit(engine::GameObject& other);

  /// A unit came into range (what the trigger-enter handler does with the object's unit).
  void OnUnitEnter(Unit& unit);
  /// A unit left the range.
  void OnUnitExit(Unit& unit);

  /// A unit worth sensing: in play and, for a character, alive.
  static bool Usable(const Unit* unit);
  bool Senses(UnitType type) const;
  bool Contains(const Unit& unit) const;

 protected:
  void OnTriggerEnter(engine::GameObject& other) override;
  void OnTriggerExit(engine::GameObject& other) override;
  /// Overlaps are not reported while inactive, so the list would go stale: it is dropped, and
  /// rebuilt from the overlaps measured once the volume is back.
  void OnDisable() override;
  /// Picks again at once, so an owner still busy with a unit that went away while this sensor was
  /// off lets go of it.
  void OnEnable() override;

 private:
  int Priority(UnitType type) const;
  void Remove(const Unit& unit);
};

/*
 * Tracks the units inside a trigger volume and chooses one as Current. Enter and exit events edit
 * `units`, then AssignUnit drops unusable entries, sorts the rest, takes the front one and emits
 * onUnitSensorRead. Sensors that called Register share one list, through which WarnAll makes each
 * active sensor let go of a given unit. Listeners may destroy objects, so code that continues
 * after an emit first looks itself up again through a handle.
 */
#include "game/units/UnitSensor.h"

#include <algorithm>

#include "engine/Transform.h"
#include "game/units/Character.h"
#include "game/world/Unit.h"

namespace {
// The unit an overlapping object stands for: only a unit's own object counts, so another unit's
// sensor volume (a child of that unit) is never taken for the unit itself.
Unit* UnitOf(engine::GameObject& object) { return object.GetComponent<Unit>(); }

}  // namespace

bool UnitSensor::Usable(const Unit* unit) {
  if (!unit || !unit->InPlay()) return false;
  const auto* character = dynamic_cast<const Character*>(unit);
  return !character || character->IsAlive;
}

void UnitSensor::Register() {
  units.clear();
  Add(*this);
}

void UnitSensor::Add(UnitSensor& sensor) {
  const engine::Handle<UnitSensor> handle(sensor);
  // Sensors that no longer exist are swept out here, whenever another one registers.
  std::erase_if(UnitSensors, [&](const engine::Handle<UnitSensor>& h) { return h.IsNull() || !h.Get(); });
  for (const auto& h : UnitSensors)
    if (h == handle) return;
  UnitSensors.push_back(handle);
}

void UnitSensor::ClearUnits() {
  units.clear();
  Current.Reset();
}

bool UnitSensor::Senses(UnitType type) const { return Priority(type) >= 0; }

// The position in `unitTypes` is the rank: 0 is preferred most, and -1 means the type is not
// sensed.
int UnitSensor::Priority(UnitType type) const {
  auto it = std::find(unitTypes.begin(), unitTypes.end(), type);
  return it == unitTypes.end() ? -1 : static_cast<int>(it - unitTypes.begin());
}

bool UnitSensor::Contains(const Unit& unit) const {
  return std::any_of(units.begin(), units.end(), [&](const engine::Handle<Unit>& h) { return h.Get() == &unit; });
}

void UnitSensor::Remove(const Unit& unit) {
  std::erase_if(units, [&](const engine::Handle<Unit>& h) { return h.Get() == &unit; });
}

void UnitSensor::AssignUnit() {
  // Also discards handles whose unit is gone, which is why the loops below can use h.Get()
  // unchecked.
  std::erase_if(units, [&](const engine::Handle<Unit>& h) {
    const Unit* unit = h.Get();
    return !Usable(unit) || !Senses(unit->GetUnitType());
  });
  if (units.empty()) {
    Current.Reset();
  } else {
    engine::GameObject* from = thisTransform.Get();
    const glm::vec3 origin = from ? from->GetTransform().Position() : GetTransform().Position();
    struct Keyed {
      int priority;
      float distance;
      engine::Handle<Unit> unit;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(units.size());
    for (const auto& h : units) {
      const Unit* unit = h.Get();
      const glm::vec3 d = unit->Position() - origin;
      // The squared distance sorts the same way and saves a square root.
      keyed.push_back({Priority(unit->GetUnitType()), glm::dot(d, d), h});
    }
    // A type listed earlier wins at any distance: rank 0 at 9 units comes before rank 1 at 2.
    // Distance decides within a rank, and full ties keep their previous order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.priority != b.priority) return a.priority < b.priority;
      return a.distance < b.distance;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) units[i] = keyed[i].unit;
    Current = units.front();
  }
  // Emitted on every pass, even when Current has not changed or is empty.
  onUnitSensorRead.Emit();
}

// Moves Current to the entry after `unit` and does nothing if it is last or absent. The order is
// untouched, so the next AssignUnit returns to the front entry.
void UnitSensor::RequestNext(Unit& unit) {
  for (std::size_t i = 0; i + 1 < units.size(); ++i) {
    if (units[i].Get() != &unit) continue;
    Current = units[i + 1];
    if (Current.Get() != &unit) onUnitSensorRead.Emit();
    return;
  }
}

void UnitSensor::Dispatch(Unit& unit) {
  if (!IsActiveAndEnabled()) return;
  const bool wasCurrent = Current.Get() == &unit;
  // Removed before the emit, so a listener that triggers a new choice cannot get this unit back.
  Remove(unit);
  if (!wasCurrent) return;
  const engine::Handle<UnitSensor> self(this);
  onUnitDispatch.Emit(unit);
  // A listener may have despawned this sensor's owner.
  if (UnitSensor* sensor = self.Get()) sensor->AssignUnit();
}

void UnitSensor::WarnAll(Unit& unit) {
  const engine::Handle<Unit> warned(unit);
  // A copy: a dispatch listener may register or clear sensors.
  const std::vector<engine::Handle<UnitSensor>> sensors = UnitSensors;
  for (const auto& h : sensors) {
    // Looked up again on each round, since a listener may have destroyed the unit.
    Unit* target = warned.Get();
    if (!target) return;
    if (UnitSensor* sensor = h.Get()) sensor->Dispatch(*target);
  }
}

void UnitSensor::OnUnitEnter(Unit& unit) {
  if (!Senses(unit.GetUnitType()) || Contains(unit)) return;
  if (&unit.Owner() == &Owner() || (Owner().Parent() && &unit.Owner() == Owner().Parent())) return;  // never itself
  units.emplace_back(unit);
  AssignUnit();
}

void UnitSensor::OnUnitExit(Unit& unit) {
  const engine::Handle<UnitSensor> self(this);
  // Emitted while the unit is still in the list, and for any unit passed in, whether or not it was
  // Current.
  onUnitDispatch.Emit(unit);
  UnitSensor* sensor = self.Get();
  if (!sensor) return;
  sensor->Remove(unit);
  sensor->AssignUnit();
}

void UnitSensor::OnManualExit(engine::GameObject& other) {
  if (Unit* unit = UnitOf(other)) OnUnitExit(*unit);
}

void UnitSensor::OnTriggerEnter(engine::GameObject& other) {
  if (Unit* unit = UnitOf(other)) OnUnitEnter(*unit);
}

void UnitSensor::OnTriggerExit(engine::GameObject& other) {
  Unit* unit = UnitOf(other);
  // Units that were filtered out or already removed leave without an event.
  if (unit && Contains(*unit)) OnUnitExit(*unit);
}

// Clears without emitting; listeners hear of the empty state at the next AssignUnit, such as the
// one in OnEnable.
void UnitSensor::OnDisable() { ClearUnits(); }

void UnitSensor::OnEnable() { AssignUnit(); }

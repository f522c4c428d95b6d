#pragma once
// Tells whether its object stands inside any zone: counts the zone discs it overlaps and raises
// an event when the count leaves or returns to zero. The hero carries one (it is safe inside).
#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/physics/CircleCollider.h"

class ZoneChecker : public engine::Component {
 public:
  /// Its own trigger disc on this object (authored).
  engine::PartHandle<engine::CircleCollider> sphereCollider;
  /// True when it entered its first zone, false when it left its last one.
  engine::Signal<bool> zoneStateChanged;
  /// Zone discs overlapping now; never negative.
  int inCount = 0;
  /// An enter or exit changed the state since the last Clear.
  bool triggered = false;

  bool Inside() const { return inCount > 0; }
  /// Forgets every zone and measures again: the disc is switched off for the rest of the frame,
  /// then back on; when the next frame ends without the disc entering a zone, the event reports
  /// false (outside).
  void Clear();

 protected:
  void OnTriggerEnter(engine::GameObject& other) override;
  void OnTriggerExit(engine::GameObject& other) override;

 private:
  engine::Routine Recheck();
  engine::RoutineId recheck_;
};

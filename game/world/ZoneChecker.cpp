#include "game/world/ZoneChecker.h"

#include "engine/GameObject.h"

void ZoneChecker::OnTriggerEnter(engine::GameObject& other) {
  (void)other;
  if (inCount++ == 0) {
    triggered = true;
    zoneStateChanged.Emit(true);
  }
}

void ZoneChecker::OnTriggerExit(engine::GameObject& other) {
  (void)other;
  // Switching the disc off in Clear ends its overlaps, and their exits arrive after the count was
  // already reset: those are not zones left.
  if (inCount <= 0) return;
  if (inCount-- == 1) {
    triggered = true;
    zoneStateChanged.Emit(false);
  }
}

void ZoneChecker::Clear() {
  if (sphereCollider) sphereCollider->SetEnabled(false);
  inCount = 0;
  triggered = false;
  if (recheck_) StopRoutine(recheck_);
  recheck_ = StartRoutine(Recheck());
}

engine::Routine ZoneChecker::Recheck() {
  co_await engine::EndOfFrame{};
  if (sphereCollider) sphereCollider->SetEnabled(true);
  co_await engine::EndOfFrame{};
  recheck_ = {};
  if (!triggered) zoneStateChanged.Emit(false);
}

/*
 * Turns changes of activity into OnEnable and OnDisable calls and passes routine requests on to
 * the scene. SetEnabled and the owning GameObject both hand the computed state to SetActiveState,
 * which compares it with running_ so that a repeated state calls no hook. Routines are started and
 * stopped under OwnerKey.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Scene& Component::GetScene() const { return owner_->GetScene(); }
const Time& Component::GetTime() const { return owner_->GetScene().GetTime(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && !owner_->IsDestroyed() && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  SetActiveState(IsActiveAndEnabled());
}

void Component::SetActiveState(bool activeAndEnabled) {
  if (activeAndEnabled && !running_) {
    // Set before the hook, so a nested SetActiveState(true) from inside OnEnable does not call it
    // again.
    running_ = true;
    OnEnable();
  } else if (!activeAndEnabled && running_) {
    running_ = false;
    // Routines end before OnDisable, so none of them sees the component half torn down.
    StopAllRoutines();
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled()) return {};
  return GetScene().Routines().Start(std::move(routine), OwnerKey(), GetTime());
}

void Component::StopRoutine(RoutineId id) { GetScene().Routines().Stop(id); }
void Component::StopAllRoutines() { GetScene().Routines().StopOwner(OwnerKey()); }

}  // namespace engine

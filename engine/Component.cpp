#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Scene& Component::GetScene() const { return owner_->GetScene(); }
const Time& Component::GetTime() const { return owner_->GetScene().GetTime(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  RefreshState();
  SetActiveState(IsActiveAndEnabled());
}

void Component::RefreshState() {
  if (!owner_) return;
  // A destroyed object is never active in the hierarchy.
  activeAndEnabled_ = enabled_ && !destroyed_ && owner_->ActiveInHierarchy();
  std::uint8_t wanted = 0;
  if (activeAndEnabled_) {
    // Start runs in the first fixed step or update that finds the component active and enabled,
    // so until then it stays in both of those phases whatever hooks it has.
    wanted = started_ ? hooks_ : static_cast<std::uint8_t>(kFixedUpdateHook | kUpdateHook);
  }
  if (wanted == phases_) return;
  Scene& scene = owner_->GetScene();
  PhaseList* lists[] = {&scene.fixedPhase_, &scene.updatePhase_, &scene.latePhase_};
  for (int i = 0; i < 3; ++i) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << i);
    if ((wanted & bit) == (phases_ & bit)) continue;
    if (wanted & bit) lists[i]->Insert(*this, order_);
    else lists[i]->Erase(order_);
  }
  phases_ = wanted;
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

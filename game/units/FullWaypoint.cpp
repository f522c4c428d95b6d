/*
 * Keeps the shown state apart from the pooled waypoint object, so callers see the same state
 * whether or not one could be spawned.
 */
#include "game/units/FullWaypoint.h"

#include "game/foundation/PoolManager.h"
#include "game/world/IUnitBars.h"

void FullWaypoint::Show(engine::Transform& target) {
  if (shown_) return;
  // Set before the pool is tried, so a failed spawn is not retried until Hide clears the flag.
  shown_ = true;
  if (!PoolManager::CanProduce(Pool::UIWaypointWorker)) return;
  engine::GameObject* object = PoolManager::Spawn(Pool::UIWaypointWorker);
  if (!object) return;
  object_ = object->GetHandle();
  if (auto* waypoint = object->GetComponent<IUnitWaypoint>()) waypoint->PointTo(target);
}

void FullWaypoint::Hide() {
  shown_ = false;
  engine::GameObject* object = object_.Get();
  object_.Reset();
  if (!object) return;
  if (auto* waypoint = object->GetComponent<IUnitWaypoint>()) waypoint->Hide();
  PoolManager::Despawn(Pool::UIWaypointWorker, *object);
}

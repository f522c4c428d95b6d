/*
 * Ties a collider's settings to its fixture. Enabling registers it with the scene's physics world
 * and disabling takes it out. In between, setters store their value and call Refresh.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

int Collider::Layer() const { return Owner().Layer(); }

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  Refresh();
}

void Collider::SetCenter(const glm::vec2& center) {
  center_ = center;
  Refresh();
}

void Collider::SetDensity(float density) {
  density_ = density;
  Refresh();
}

void Collider::SetFriction(float friction) {
  friction_ = friction;
  Refresh();
}

void Collider::Refresh() {
  // Outside the world the stored values simply wait for the next Attach to read them.
  if (!world_ || !fixture_) return;
  world_->Detach(*this);
  world_->Attach(*this);
}

void Collider::OnEnable() { PhysicsWorld::Of(GetScene()).AddCollider(*this); }

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  // The exits this collider's removal queued name its object, which is deleted after this hook.
  if (world_) world_->Dispatch();
}

}  // namespace engine

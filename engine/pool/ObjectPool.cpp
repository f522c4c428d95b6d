/*
 * Hands out clones of one template and takes them back for reuse. A clone's handle sits in live_
 * while it is in use and in free_ while it waits under an inactive child of the pool object; Spawn
 * and Despawn move it between the two. Clones can be destroyed behind the pool's back, so the
 * lists hold handles, and Spawn and DespawnAll prune the dead ones first.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

namespace {
bool Refers(const Handle<GameObject>& handle, const GameObject& object) { return handle.Get() == &object; }
}  // namespace

ObjectPool::ObjectPool(Scene& scene, std::shared_ptr<const Template> prefab, GameObject* holder, int capacity)
    : scene_(scene), prefab_(std::move(prefab)), capacity_(capacity) {
  root_ = &scene_.CreateObject(prefab_->Name() + " Pool", holder);
  despawned_ = &scene_.CreateObject("Despawned", root_);
  despawned_->SetActive(false);
  // The destructor goes through this handle, since the object may be gone before the pool is.
  rootHandle_ = root_->GetHandle();
}

ObjectPool::~ObjectPool() {
  // Live clones sit under other parents, so destroying the pool object would not reach them.
  for (auto& handle : live_)
    if (GameObject* clone = handle.Get(); clone && !clone->IsDestroyed()) scene_.Destroy(*clone);
  if (GameObject* root = rootHandle_.Get(); root && !root->IsDestroyed()) scene_.Destroy(*root);
}

void ObjectPool::Prune() {
  auto gone = [](const Handle<GameObject>& h) { return !h || h->IsDestroyed(); };
  std::erase_if(live_, gone);
  std::erase_if(free_, gone);
}

GameObject* ObjectPool::Spawn(GameObject* parent) {
  Prune();
  GameObject* clone = nullptr;
  if (!free_.empty()) {
    // The most recently returned clone is reused first.
    clone = free_.back().Get();
    free_.pop_back();
    clone->BumpReuse();  // handles from its previous use must not reach its new one
    clone->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, false);
    clone->SetActive(true);
  } else if (static_cast<int>(live_.size()) >= capacity_) {
    // Reached only when no clone is free: with capacity 2 and two live clones, a third Spawn
    // returns null until one is despawned or destroyed.
    Log::Error("pool '", root_->Name(), "' is full (", capacity_, " live clones); nothing spawned");
    return nullptr;
  } else {
    clone = &prefab_->Instantiate(scene_, parent);
  }
  // Taken after BumpReuse, so the handle carries the clone's new generation.
  live_.push_back(clone->GetHandle());
  return clone;
}

bool ObjectPool::Despawn(GameObject& clone) {
  auto it = std::find_if(live_.begin(), live_.end(), [&](const auto& h) { return Refers(h, clone); });
  if (it == live_.end()) {
    if (Holds(clone))
      Log::Error("clone '", clone.Name(), "' returned twice to '", root_->Name(), "'; ignored");
    else
      Log::Error("clone '", clone.Name(), "' does not belong to '", root_->Name(), "'; ignored");
    return false;
  }
  live_.erase(it);
  // deactivated first, so its components see OnDisable before they leave their parent
  clone.SetActive(false);
  clone.GetTransform().SetParent(&despawned_->GetTransform(), false);
  free_.push_back(clone.GetHandle());
  return true;
}

void ObjectPool::DespawnAll() {
  // The loop dereferences each handle unchecked, so dead ones must go first.
  Prune();
  while (!live_.empty()) {
    GameObject* clone = live_.back().Get();
    Despawn(*clone);
  }
}

bool ObjectPool::IsLive(const GameObject& clone) const {
  return std::any_of(live_.begin(), live_.end(),
                     [&](const auto& h) { return Refers(h, clone) && !clone.IsDestroyed(); });
}

bool ObjectPool::Holds(const GameObject& clone) const {
  return std::any_of(free_.begin(), free_.end(), [&](const auto& h) { return Refers(h, clone); });
}

int ObjectPool::LiveCount() const {
  // Tests each handle instead of using the size, because destroyed clones stay listed until the
  // next Prune.
  return static_cast<int>(std::count_if(live_.begin(), live_.end(), [](const auto& h) { return h && !h->IsDestroyed(); }));
}

int ObjectPool::FreeCount() const {
  return static_cast<int>(std::count_if(free_.begin(), free_.end(), [](const auto& h) { return h && !h->IsDestroyed(); }));
}

}  // namespace engine

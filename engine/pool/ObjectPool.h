#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/pool/Template.h"

namespace engine {

class Scene;

// Clones of one template, reused instead of created and destroyed. Despawned clones wait inactive
// under a deactivated child of the pool's object; each clone handed out again gets a new reuse
// generation, so a handle kept from its previous use reads as empty.
class ObjectPool {
 public:
  static constexpr int kDefaultCapacity = 999;

  /// Creates the pool's object ("<template name> Pool") under `holder` (none = scene root).
  ObjectPool(Scene& scene, std::shared_ptr<const Template> prefab, GameObject* holder,
             int capacity = kDefaultCapacity);
  /// Destroys the pool object with every clone it still holds; live clones are destroyed too.
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  /// A clone under `parent` (none = scene root), active. Reuses a despawned clone when there is
  /// one; none (logged) when `capacity` clones are live and none is free.
  GameObject* Spawn(GameObject* parent = nullptr);
  /// Returns a live clone of this pool. A clone already returned, or one this pool did not hand
  /// out, is logged and ignored (returns false), so no clone is ever handed out twice.
  bool Despawn(GameObject& clone);
  /// Returns every live clone.
  void DespawnAll();

  /// True when `clone` is a live clone of this pool (not destroyed, not despawned).
  bool IsLive(const GameObject& clone) const;
  /// True when `clone` waits in this pool.
  bool Holds(const GameObject& clone) const;
  int LiveCount() const;
  int FreeCount() const;
  GameObject& PoolObject() const { return *root_; }
  const Template& Prefab() const { return *prefab_; }

 private:
  void Prune();

  Scene& scene_;
  std::shared_ptr<const Template> prefab_;
  int capacity_;
  GameObject* root_ = nullptr;
  GameObject* despawned_ = nullptr;
  Handle<GameObject> rootHandle_;
  std::vector<Handle<GameObject>> live_;
  std::vector<Handle<GameObject>> free_;
};

}  // namespace engine

#pragma once
// Hands out pooled units, models, bars and effects by pool key; published at boot. One entry per
// `Pool` key holds the template (resident, or loaded on demand when the entry is late-loaded and
// released again when a world is left) and, from its first use, the pool of its clones.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/pool/CancelAction.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Template.h"
#include "game/foundation/AssetPair.h"
#include "game/foundation/Pool.h"
#include "game/foundation/Singleton.h"

namespace engine {
class AssetLoader;
}

class PoolManager : public Singleton<PoolManager> {
 public:
  /// One authored entry.
  struct PoolData {
    /// The template and its asset key. A resident entry (not late-loaded) is produced from the
    /// template registry the first time it is needed; a late-loaded one through the asset loader.
    AssetPair<engine::Template> prefab;
    /// Released (and its pool destroyed) whenever a world is left.
    bool lateLoad = false;
    /// Created on first use; not saved.
    std::unique_ptr<engine::ObjectPool> pool;
  };
  using SpawnCallback = std::function<void(engine::GameObject* clone)>;

  /// Entries indexed by `Pool` value: one per key, in key order.
  std::vector<PoolData> poolDatas;

  /// The entry's template; none while it is not loaded.
  static std::shared_ptr<const engine::Template> Prefab(Pool key);
  /// A clone under `parent` (none = the scene root). The template must be loaded (resident
  /// entries are produced on demand); otherwise none, logged.
  static engine::GameObject* Spawn(Pool key, engine::GameObject* parent = nullptr);
  /// Spawns at once when the template is loaded (calling `onComplete` now and returning no cancel
  /// action); otherwise starts or joins its load and spawns when it completes. `onComplete` gets
  /// none when the load failed or when `parent` was destroyed meanwhile. The cancel action
  /// withdraws `onComplete`; the load goes on and its template is kept.
  static engine::CancelAction SpawnAsync(Pool key, engine::GameObject* parent, SpawnCallback onComplete);
  /// Makes sure the template is loaded and one clone exists (spawned and despawned at once).
  static engine::CancelAction WarmUp(Pool key, std::function<void()> onComplete);
  /// Returns a clone to the entry's pool. A clone returned twice, or to a pool it does not come
  /// from, is logged and ignored, so no clone is ever handed out twice.
  static void Despawn(Pool key, engine::GameObject& clone);
  /// For a late-loaded entry: destroys its pool with every clone and releases the template.
  static void Clean(Pool key);
  /// Clean for every entry (on every world switch).
  static void CleanNonPersistents();
  /// Authoring scans; each problem is logged and returned, nothing is changed. Check: one entry per
  /// key, each with a template or a key the registry knows. CheckMarks: late-loaded entries need a
  /// key to load by.
  static std::vector<std::string> Check();
  static std::vector<std::string> CheckMarks();
  /// A new instance of the template outside any pool; its component T, or none (logged).
  template <class T>
  static T* CreateInstance(Pool key, engine::GameObject* parent = nullptr) {
    engine::GameObject* instance = Instantiate(key, parent);
    if (!instance) return nullptr;
    T* component = instance->GetComponent<T>();
    if (!component) engine::Log::Error("pools: the template of ", PoolName(key), " has no such component");
    return component;
  }

  /// True when the entry holds its template or names one the asset loader knows how to make;
  /// says nothing in the log (a caller with a fallback asks before it spawns).
  static bool CanProduce(Pool key);
  /// Live clones of an entry's pool (0 when it has none yet).
  int LiveCount(Pool key) const;
  /// Despawned clones waiting in an entry's pool.
  int FreeCount(Pool key) const;
  bool HasPool(Pool key) const;

 private:
  static PoolManager* Instance(const char* operation);
  static engine::GameObject* Instantiate(Pool key, engine::GameObject* parent);
  PoolData* Entry(Pool key);
  const PoolData* Entry(Pool key) const;
  engine::AssetLoader* Loader() const;
  /// Produces a resident entry's template from the registry when it is missing.
  bool EnsureResident(Pool key, PoolData& entry);
  engine::GameObject* SpawnLoaded(Pool key, PoolData& entry, engine::GameObject* parent);
};

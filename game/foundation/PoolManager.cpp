/*
 * Every pool operation runs the same chain: find the published manager, find the key's entry, make
 * sure its template is present, then create or use the entry's pool. Resident entries get their
 * template on the spot from the registry's producer. Late-loaded ones must go through SpawnAsync
 * first, and until that load completes the synchronous calls return none. Pools are built at the
 * first successful spawn, so a return or a count has to cope with an entry that has no pool yet.
 * Clean takes a late-loaded entry back to that unloaded state.
 */
#include "game/foundation/PoolManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"

PoolManager* PoolManager::Instance(const char* operation) {
  if (!THIS) engine::Log::Error("pools: ", operation, " before the pool manager was published");
  return THIS;
}

// The pointer refers into poolDatas, so it holds only until that vector is resized; code that runs
// frames later looks the entry up again by key.
PoolManager::PoolData* PoolManager::Entry(Pool key) {
  const int index = static_cast<int>(key);
  // The sign is tested before the cast to size_t, where -1 would turn into a huge index.
  if (index < 0 || index >= static_cast<int>(poolDatas.size())) {
    engine::Log::Error("pools: no entry for pool key ", index);
    return nullptr;
  }
  return &poolDatas[static_cast<std::size_t>(index)];
}

// Silent counterpart for queries: an unknown key is an ordinary "no" here, not an error.
const PoolManager::PoolData* PoolManager::Entry(Pool key) const {
  const int index = static_cast<int>(key);
  if (index < 0 || index >= static_cast<int>(poolDatas.size())) return nullptr;
  return &poolDatas[static_cast<std::size_t>(index)];
}

engine::AssetLoader* PoolManager::Loader() const { return GetScene().GetSystem<engine::AssetLoader>(); }

bool PoolManager::EnsureResident(Pool key, PoolData& entry) {
  if (entry.prefab.Asset()) return true;
  // A late-loaded entry is never produced here, since its load belongs to the asset loader, and a
  // template that has failed is not tried again.
  if (entry.lateLoad || entry.prefab.Failed()) return false;
  engine::AssetLoader* loader = Loader();
  // Without a loader the producer is empty, so the entry ends in the error below instead of a null
  // dereference.
  const auto producer = loader ? loader->Registry().ProducerOf(entry.prefab.assetReference)
                               : engine::TemplateRegistry::Producer{};
  std::shared_ptr<const engine::Template> made;
  // The cast yields none when the producer makes some other kind of asset, which then counts as a
  // failure to produce.
  if (producer) made = std::dynamic_pointer_cast<const engine::Template>(producer());
  entry.prefab.SetResident(made);
  if (!made)
    engine::Log::Error("pools: the template '", entry.prefab.assetReference, "' of ", PoolName(key),
                       " could not be produced");
  return made != nullptr;
}

engine::GameObject* PoolManager::SpawnLoaded(Pool key, PoolData& entry, engine::GameObject* parent) {
  if (!EnsureResident(key, entry)) {
    engine::Log::Error("pools: cannot spawn ", PoolName(key), ": its template ",
                       entry.prefab.Failed() ? "failed to load" : "is not loaded");
    return nullptr;
  }
  if (!entry.pool) entry.pool = std::make_unique<engine::ObjectPool>(GetScene(), entry.prefab.Asset(), &Owner());
  return entry.pool->Spawn(parent);
}

std::shared_ptr<const engine::Template> PoolManager::Prefab(Pool key) {
  PoolManager* self = Instance("Prefab");
  PoolData* entry = self ? self->Entry(key) : nullptr;
  if (!entry || !self->EnsureResident(key, *entry)) return nullptr;
  return entry->prefab.Asset();
}

engine::GameObject* PoolManager::Spawn(Pool key, engine::GameObject* parent) {
  PoolManager* self = Instance("Spawn");
  PoolData* entry = self ? self->Entry(key) : nullptr;
  return entry ? self->SpawnLoaded(key, *entry, parent) : nullptr;
}

engine::CancelAction PoolManager::SpawnAsync(Pool key, engine::GameObject* parent, SpawnCallback onComplete) {
  PoolManager* self = Instance("SpawnAsync");
  PoolData* entry = self ? self->Entry(key) : nullptr;
  // Captures the callback by reference, which is enough because it is only called before this
  // function returns; the load completion below takes its own copy.
  auto deliver = [&onComplete](engine::GameObject* clone) {
    if (onComplete) onComplete(clone);
  };
  if (!entry) {
    deliver(nullptr);
    return {};
  }
  // A resident entry always takes this branch, even when its template cannot be produced: the
  // callback then gets none at once.
  if (!entry->lateLoad || entry->prefab.Asset()) {
    deliver(self->SpawnLoaded(key, *entry, parent));
    return {};
  }
  engine::AssetLoader* loader = self->Loader();
  if (!loader) {
    engine::Log::Error("pools: no asset loader in the scene; ", PoolName(key), " cannot load");
    deliver(nullptr);
    return {};
  }
  // Everything the completion needs is held by handle: it runs frames later.
  const engine::Handle<PoolManager> manager(self);
  const engine::Handle<engine::GameObject> parentHandle(parent);
  // An empty handle looks the same whether no parent was given or the parent has died. This flag
  // tells them apart, so a clone meant for a vanished parent does not appear at the scene root.
  const bool wantsParent = parent != nullptr;
  return entry->prefab.GetAsset(
      *loader, [manager, key, parentHandle, wantsParent, onComplete](std::shared_ptr<const engine::Template>) {
        PoolManager* m = manager.Get();
        PoolData* e = m ? m->Entry(key) : nullptr;
        engine::GameObject* under = parentHandle.Get();
        engine::GameObject* clone = nullptr;
        // A handle may still resolve to an object already marked destroyed, hence the second test.
        if (wantsParent && (!under || under->IsDestroyed()))
          engine::Log::Warning("pools: the parent of a ", PoolName(key), " request is gone; nothing spawned");
        else if (e)
          clone = m->SpawnLoaded(key, *e, under);
        // Runs on every outcome, including a failed load, where SpawnLoaded finds no template,
        // logs it and returns none.
        if (onComplete) onComplete(clone);
      });
}

// The callback also runs when nothing could be spawned, so it signals that the attempt has ended,
// not that it succeeded.
engine::CancelAction PoolManager::WarmUp(Pool key, std::function<void()> onComplete) {
  return SpawnAsync(key, nullptr, [key, onComplete](engine::GameObject* clone) {
    if (clone) Despawn(key, *clone);
    if (onComplete) onComplete();
  });
}

void PoolManager::Despawn(Pool key, engine::GameObject& clone) {
  PoolManager* self = Instance("Despawn");
  PoolData* entry = self ? self->Entry(key) : nullptr;
  if (!entry) return;
  if (!entry->pool) {
    engine::Log::Error("pools: clone '", clone.Name(), "' returned to ", PoolName(key),
                       ", which has handed out nothing; ignored");
    return;
  }
  entry->pool->Despawn(clone);
}

void PoolManager::Clean(Pool key) {
  PoolManager* self = Instance("Clean");
  PoolData* entry = self ? self->Entry(key) : nullptr;
  // Resident entries keep both template and pool across worlds.
  if (!entry || !entry->lateLoad) return;
  // The pool was built from this template, so it goes before the template is released.
  entry->pool.reset();
  entry->prefab.CleanUp(self->Loader());
}

void PoolManager::CleanNonPersistents() {
  PoolManager* self = Instance("CleanNonPersistents");
  if (!self) return;
  for (std::size_t i = 0; i < self->poolDatas.size(); ++i) Clean(static_cast<Pool>(i));
}

std::vector<std::string> PoolManager::Check() {
  std::vector<std::string> problems;
  PoolManager* self = Instance("Check");
  if (!self) return problems;
  if (self->poolDatas.size() != static_cast<std::size_t>(PoolCount))
    problems.push_back("pools: " + std::to_string(self->poolDatas.size()) + " entries for " +
                       std::to_string(PoolCount) + " keys");
  const engine::AssetLoader* loader = self->Loader();
  for (std::size_t i = 0; i < self->poolDatas.size(); ++i) {
    const PoolData& e = self->poolDatas[i];
    const std::string name(PoolName(static_cast<Pool>(i)));
    // A template already held needs no key, so only unloaded entries are examined.
    if (e.prefab.Asset()) continue;
    if (e.prefab.assetReference.empty())
      problems.push_back("pools: " + name + " has neither a template nor an asset key");
    else if (loader && !loader->Registry().Contains(e.prefab.assetReference))
      problems.push_back("pools: " + name + ": unknown asset key '" + e.prefab.assetReference + "'");
  }
  for (const std::string& p : problems) engine::Log::Warning(p);
  return problems;
}

std::vector<std::string> PoolManager::CheckMarks() {
  std::vector<std::string> problems;
  PoolManager* self = Instance("CheckMarks");
  if (!self) return problems;
  for (std::size_t i = 0; i < self->poolDatas.size(); ++i) {
    const PoolData& e = self->poolDatas[i];
    // Asks for a key even while the template is held: once Clean has released it, only the key can
    // bring it back.
    if (e.lateLoad && e.prefab.assetReference.empty())
      problems.push_back("pools: " + std::string(PoolName(static_cast<Pool>(i))) +
                         " is late-loaded but has no asset key to load by");
  }
  for (const std::string& p : problems) engine::Log::Warning(p);
  return problems;
}

engine::GameObject* PoolManager::Instantiate(Pool key, engine::GameObject* parent) {
  const std::shared_ptr<const engine::Template> prefab = Prefab(key);
  if (!prefab) {
    engine::Log::Error("pools: cannot create an instance of ", PoolName(key), ": its template is not loaded");
    return nullptr;
  }
  // Prefab returns a template only when the manager is published, so THIS is not null here. The
  // instance never enters the entry's pool and is not counted by it.
  return &prefab->Instantiate(THIS->GetScene(), parent);
}

bool PoolManager::CanProduce(Pool key) {
  // The const cast selects the silent Entry overload, and THIS is tested directly because Instance
  // would log.
  const PoolData* entry = THIS ? static_cast<const PoolManager*>(THIS)->Entry(key) : nullptr;
  if (!entry) return false;
  if (entry->prefab.Asset()) return true;
  if (entry->prefab.Failed() || entry->prefab.assetReference.empty()) return false;
  const engine::AssetLoader* loader = THIS->Loader();
  // True also for a late-loaded entry whose load has not started; Spawn still returns none for it
  // until SpawnAsync or WarmUp has completed.
  return loader && loader->Registry().Contains(entry->prefab.assetReference);
}

int PoolManager::LiveCount(Pool key) const {
  const PoolData* e = Entry(key);
  return e && e->pool ? e->pool->LiveCount() : 0;
}

int PoolManager::FreeCount(Pool key) const {
  const PoolData* e = Entry(key);
  return e && e->pool ? e->pool->FreeCount() : 0;
}

bool PoolManager::HasPool(Pool key) const {
  const PoolData* e = Entry(key);
  return e && e->pool;
}

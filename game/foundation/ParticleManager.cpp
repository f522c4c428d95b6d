/*
 * Turns particle keys into playing effects, loading a key's template on first request and keeping
 * it in that key's entry. RegisterTemplates tells the asset registry how to build each template,
 * and Configure fills the entries that requests look up, so both must run before an effect can be
 * requested. A request passes through WithTemplate, at once or after the load, and then either
 * takes an instance from the key's pool or uses the key's one shared emitter. Pooled instances
 * return through Despawn when their system stops, while the emitter stays out until it is
 * destroyed.
 */
#include "game/foundation/ParticleManager.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/particles/ParticleSystem.h"

// Registration and the entries both build their key here; the two must match for a load to find
// its template.
std::string ParticleManager::AssetKey(Particle key) { return "Particle/" + std::string(EnumName(key)); }

// Registers factories only, so a recipe is read when its asset is first produced. Each factory
// holds a share of the library, which keeps it alive after the caller lets go.
void ParticleManager::RegisterTemplates(engine::TemplateRegistry& registry,
                                        std::shared_ptr<engine::ParticleLibrary> library) {
  for (int i = 0; i < EnumCount<Particle>(); ++i) {
    const Particle key = static_cast<Particle>(i);
    const std::string name(EnumName(key));
    const std::string assetKey = AssetKey(key);
    // The library is not thread-safe, so templates are produced on the main thread.
    registry.RegisterAsset(assetKey, [library, name, assetKey]() -> std::shared_ptr<engine::Asset> {
      auto recipe = library->Get(name);
      // A null asset fails the template cast in WithTemplate, so a key without a recipe plays
      // nothing.
      if (!recipe) return nullptr;
      return std::make_shared<engine::Template>(assetKey, name, [recipe](engine::GameObject& root) {
        auto& system = root.AddComponent<engine::ParticleSystem>(recipe);
        auto& unit = root.AddComponent<ParticleUnit>();
        unit.ps = &system;
      });
    });
  }
}

bool ParticleManager::LoadContent(engine::TemplateRegistry& registry, const std::string& directory,
                                  std::string& error) {
  // Configured first, so a bad entries file leaves the registry untouched.
  if (!Configure(directory + "/ParticleManager.json", error)) return false;
  RegisterTemplates(registry, std::make_shared<engine::ParticleLibrary>(directory));
  return true;
}

// A missing "emitOnly" is a valid empty list, but one unknown name fails the whole read. On that
// failure `emitOnly` still holds the keys before the bad one, so callers must discard it.
bool ParticleManager::ReadEmitOnly(const std::string& entriesFile, std::vector<Particle>& emitOnly, std::string& error) {
  emitOnly.clear();
  std::ifstream in(entriesFile);
  // With exceptions turned off, malformed text comes back as a discarded value, tested below.
  nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  if (!in || j.is_discarded() || !j.is_object()) {
    error = entriesFile + ": expected a JSON object";
    return false;
  }
  auto list = j.find("emitOnly");
  if (list == j.end()) return true;
  if (!list->is_array()) {
    error = entriesFile + ": emitOnly: expected a list of particle keys";
    return false;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& v = (*list)[i];
    const auto key = v.is_string() ? EnumFromName<Particle>(v.get<std::string>()) : std::nullopt;
    if (!key) {
      error = entriesFile + ": emitOnly[" + std::to_string(i) + "]: expected a particle key";
      return false;
    }
    emitOnly.push_back(*key);
  }
  return true;
}

// Reads into a local list first, so a failed read keeps the current entries. Afterwards row i
// holds the key of value i, which Entry relies on.
bool ParticleManager::Configure(const std::string& entriesFile, std::string& error) {
  std::vector<Particle> emitOnly;
  if (!ReadEmitOnly(entriesFile, emitOnly, error)) return false;
  particleUnitDatas.clear();
  particleUnitDatas.resize(static_cast<std::size_t>(EnumCount<Particle>()));
  for (int i = 0; i < EnumCount<Particle>(); ++i) {
    ParticleUnitData& e = particleUnitDatas[static_cast<std::size_t>(i)];
    e.key = static_cast<Particle>(i);
    e.assetReference = AssetKey(e.key);
    e.emitOnly = std::find(emitOnly.begin(), emitOnly.end(), e.key) != emitOnly.end();
  }
  return true;
}

ParticleManager::ParticleUnitData* ParticleManager::Entry(Particle key) {
  // A negative key wraps to a huge index and fails the bound check, as does every key before
  // Configure has run.
  const auto i = static_cast<std::size_t>(key);
  return i < particleUnitDatas.size() ? &particleUnitDatas[i] : nullptr;
}

// `then` runs before this returns if the template is already held, otherwise when the load
// succeeds, and not at all on failure. Callers can't assume it has run.
void ParticleManager::WithTemplate(Particle key, std::function<void(ParticleUnitData&)> then) {
  ParticleUnitData* entry = Entry(key);
  if (!entry) return;
  if (entry->particleUnit) return then(*entry);
  auto* loader = GetScene().GetSystem<engine::AssetLoader>();
  if (!loader) {
    engine::Log::Error("particles: no asset loader in the scene; '", entry->assetReference, "' skipped");
    return;
  }
  // Loaded once per key: three requests made during one load share the handle and add three
  // subscriptions.
  if (!entry->handle.Valid()) entry->handle = loader->Load(entry->assetReference);
  // The load may finish after the manager is gone. `then` captures a raw `this`, so it may run
  // only once this handle has resolved.
  engine::Handle<ParticleManager> self(this);
  loader->Subscribe(entry->handle, [self, key, then = std::move(then)](engine::LoadStatus status,
                                                                      const std::shared_ptr<engine::Asset>& asset) {
    ParticleManager* manager = self.Get();
    auto prefab = std::dynamic_pointer_cast<const engine::Template>(asset);
    if (!manager || status != engine::LoadStatus::Succeeded || !prefab) return;  // the effect is skipped
    // Looked up again by key, because Configure rebuilds the rows and would leave a captured entry
    // pointer dangling.
    ParticleUnitData& e = *manager->Entry(key);
    e.particleUnit = prefab;
    then(e);
  });
}

// Needs `particleUnit` already set, which holds inside a WithTemplate callback.
void ParticleManager::EnsurePool(ParticleUnitData& entry) {
  if (entry.pool) return;
  entry.pool = std::make_unique<engine::ObjectPool>(GetScene(), entry.particleUnit, &Owner(), kPoolCapacity);
  entry.pool->PoolObject().SetName(entry.particleUnit->Name() + " Particle Pool");
}

engine::GameObject& ParticleManager::Clone(const engine::Template& unit) { return unit.Instantiate(GetScene(), &Owner()); }

void ParticleManager::GetParticleUnit(Particle key, std::function<void(ParticleUnit&)> onSpawn) {
  WithTemplate(key, [this, onSpawn = std::move(onSpawn)](ParticleUnitData& e) {
    EnsurePool(e);
    engine::GameObject* clone = e.pool->Spawn(nullptr);
    if (!clone) return;
    auto* unit = clone->GetComponent<ParticleUnit>();
    if (!unit) return;
    // Set before `onSpawn` runs, since Despawn picks the pool by this key and ignores units
    // flagged as emitters.
    unit->Key = e.key;
    unit->EmitInstance = false;
    // Every pooled instance reports when it has finished and goes back, an emit-only key's too:
    // one played by position would otherwise stay out of its pool for good, and after a hundred
    // of them the key could play nothing more.
    if (unit->ps) {
      unit->ps->stopAction = engine::ParticleSystem::StopAction::Callback;
      // The callback is stored in the particle system, so it holds a handle that reads null if the
      // unit has been destroyed.
      engine::Handle<ParticleUnit> handle(unit);
      unit->ps->onStopped = [handle](engine::ParticleSystem&) {
        if (ParticleUnit* u = handle.Get()) ParticleManager::Despawn(u->Key, *u);
      };
    }
    if (onSpawn) onSpawn(*unit);
  });
}

void ParticleManager::GetEmitter(Particle key, std::function<void(ParticleUnit&)> onSpawn) {
  WithTemplate(key, [this, onSpawn = std::move(onSpawn)](ParticleUnitData& e) {
    // Reads null before the first request and again if the emitter was destroyed; either way a new
    // one is cloned.
    ParticleUnit* unit = e.emitterInstance.Get();
    if (!unit) {
      engine::GameObject& clone = Clone(*e.particleUnit);
      unit = clone.GetComponent<ParticleUnit>();
      if (!unit) return;
      unit->Key = e.key;
      unit->EmitInstance = true;
      if (unit->ps) unit->ps->stopAction = engine::ParticleSystem::StopAction::None;
      e.emitterInstance = unit;
    }
    if (onSpawn) onSpawn(*unit);
  });
}

// Without a live manager the request is dropped and `onSpawn` is not called.
void ParticleManager::Spawn(Particle key, std::function<void(ParticleUnit&)> onSpawn) {
  if (THIS) THIS->GetParticleUnit(key, std::move(onSpawn));
}

void ParticleManager::GetEmitInstance(Particle key, std::function<void(ParticleUnit&)> onSpawn) {
  if (THIS) THIS->GetEmitter(key, std::move(onSpawn));
}

// Spawning and returning one instance leaves the template loaded and the pool created before the
// effect is first needed.
void ParticleManager::WarmUp(Particle key) {
  Spawn(key, [](ParticleUnit& unit) { Despawn(unit.Key, unit); });
}

// `key` selects the pool, so it must be the one the unit was spawned with.
void ParticleManager::Despawn(Particle key, ParticleUnit& unit) {
  // The shared emitter serves every Emit of its key and is never pooled.
  if (!THIS || unit.EmitInstance) return;
  ParticleUnitData* e = THIS->Entry(key);
  if (!e || !e->pool) return;
  if (unit.ps) unit.ps->Stop(true);
  e->pool->Despawn(unit.Owner());
}

void ParticleManager::OnDestroy() {
  auto* loader = GetScene().GetSystem<engine::AssetLoader>();
  for (ParticleUnitData& e : particleUnitDatas) {
    // The pool was built from the loaded template, so it goes before the asset is released. Keys
    // never requested have no valid handle to release.
    e.pool.reset();
    if (loader && e.handle.Valid()) loader->Release(e.handle);
  }
}

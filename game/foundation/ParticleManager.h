#pragma once
// Turns particle keys into played effects: pooled instances that return themselves when their
// system finishes, and one shared emitter per key for effects that fire very often. Templates
// load on first use through the scene's asset loader; a template that fails to load plays nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Template.h"
#include "engine/pool/TemplateRegistry.h"
#include "game/foundation/Particle.h"
#include "game/foundation/ParticleUnit.h"
#include "game/foundation/Singleton.h"

class ParticleManager : public Singleton<ParticleManager> {
 public:
  static constexpr int kPoolCapacity = 100;

  /// One authored effect entry and its run-time state.
  struct ParticleUnitData {
    Particle key = Particle::Sparks;
    std::shared_ptr<const engine::Template> particleUnit;  ///< none until loaded
    /// The effect is meant for its shared emitter (its recipe emits only when told to); an
    /// instance played from its pool still returns there when it finishes.
    bool emitOnly = false;
    std::string assetReference;
    engine::Handle<ParticleUnit> emitterInstance;
    std::unique_ptr<engine::ObjectPool> pool;
    engine::LoadHandle handle;
  };

  std::vector<ParticleUnitData> particleUnitDatas;

  /// Registers the templates of the recipes in `directory` (content/particles) with `registry`
  /// and configures the entries from its ParticleManager.json.
  bool LoadContent(engine::TemplateRegistry& registry, const std::string& directory, std::string& error);
  /// Asset key of an effect's template ("Particle/Sparks").
  static std::string AssetKey(Particle key);
  /// Registers a template for every key whose recipe `library` holds; a key without a recipe
  /// fails to load (logged once) and its effects are skipped.
  static void RegisterTemplates(engine::TemplateRegistry& registry, std::shared_ptr<engine::ParticleLibrary> library);
  /// Entries for every key, reading content/particles/ParticleManager.json's emit-only list.
  bool Configure(const std::string& entriesFile, std::string& error);
  /// The emit-only list of an entries file; false with `error` naming the file and the fault.
  static bool ReadEmitOnly(const std::string& entriesFile, std::vector<Particle>& emitOnly, std::string& error);

  /// A pooled instance of `key`, delivered when its template has loaded (at once when it has).
  static void Spawn(Particle key, std::function<void(ParticleUnit&)> onSpawn);
  /// The key's shared emitter, created on the first call.
  static void GetEmitInstance(Particle key, std::function<void(ParticleUnit&)> onSpawn);
  /// Loads the template and creates the pool without playing anything.
  static void WarmUp(Particle key);
  /// Returns a pooled instance to its pool (whatever its key); a shared emitter stays.
  static void Despawn(Particle key, ParticleUnit& unit);
  /// A new instance of a template under the particle manager.
  engine::GameObject& Clone(const engine::Template& unit);

 protected:
  void OnDestroy() override;

 private:
  ParticleUnitData* Entry(Particle key);
  void WithTemplate(Particle key, std::function<void(ParticleUnitData&)> then);
  void EnsurePool(ParticleUnitData& entry);
  void GetParticleUnit(Particle key, std::function<void(ParticleUnit&)> onSpawn);
  void GetEmitter(Particle key, std::function<void(ParticleUnit&)> onSpawn);
};

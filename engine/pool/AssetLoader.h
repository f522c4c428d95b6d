#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Scene.h"
#include "engine/pool/Asset.h"
#include "engine/pool/LoadHandle.h"
#include "engine/pool/TemplateRegistry.h"

namespace engine {

// Keyed asynchronous asset loading with reference-counted release. A load completes on the main
// thread (in Tick, which the scene calls at the start of each frame when the loader is added as a
// system) a configurable number of frames after it was asked for; producers registered as off-thread
// run on a worker meanwhile. Loads of the same key share one production.
class AssetLoader : public SceneSystem {
 public:
  using Completion = std::function<void(LoadStatus status, const std::shared_ptr<Asset>& asset)>;

  explicit AssetLoader(const TemplateRegistry& registry, int completionFrames = 1);
  ~AssetLoader() override;
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  /// Frames from a request to its completion; at least 1, so a completion never runs inside the request.
  void SetCompletionFrames(int frames) { completionFrames_ = frames < 1 ? 1 : frames; }
  int CompletionFrames() const { return completionFrames_; }
  /// When set, a load whose frame has come waits for its worker instead of completing in a later
  /// frame: a run of simulated frames then sees every load complete at the same frame however
  /// fast the machine is (headless runs and screenshots replay exactly). A window playing in real
  /// time leaves it off, so a slow production never stalls a frame.
  void SetWaitForWorkers(bool wait) { waitForWorkers_ = wait; }
  bool WaitsForWorkers() const { return waitForWorkers_; }
  /// What the keys stand for; also used for the synchronous loads of always-resident templates.
  const TemplateRegistry& Registry() const { return registry_; }

  /// Starts (or joins) the load of `key` and returns a new reference to it. An unknown key fails
  /// at completion like any other failed load.
  LoadHandle Load(const std::string& key);
  /// Calls `completion` when the load completes; when it already has, calls it now and returns 0.
  /// Returns an id for Unsubscribe.
  std::uint64_t Subscribe(LoadHandle handle, Completion completion);
  /// Withdraws a completion; the load itself continues.
  void Unsubscribe(LoadHandle handle, std::uint64_t subscription);
  /// Drops the reference; pending completions of this handle are never called. The asset is
  /// forgotten when its last reference goes. Releasing twice does nothing.
  void Release(LoadHandle handle);

  /// Loading while the handle's load runs; None for a released or unknown handle.
  LoadStatus Status(LoadHandle handle) const;
  /// The loaded asset, or none while loading, after a failure, or for a released handle.
  std::shared_ptr<Asset> Result(LoadHandle handle) const;
  /// True while the handle is unreleased.
  bool IsLive(LoadHandle handle) const { return handles_.count(handle.id) != 0; }

  /// Completes the loads that are due. Completions may start, join and release loads.
  void Tick();
  void Input(Scene&) override { Tick(); }

  /// How many times the key's asset was produced (a shared load counts once).
  int ProductionCount(const std::string& key) const;
  /// Keys with at least one unreleased reference.
  std::size_t ResidentCount() const { return loads_.size(); }

 private:
  struct KeyLoad {
    LoadStatus status = LoadStatus::Loading;
    std::shared_ptr<Asset> asset;
    int references = 0;
    std::uint64_t dueFrame = 0;
    std::future<std::shared_ptr<Asset>> work;  // off-thread production, when any
  };
  struct HandleState {
    std::string key;
    std::vector<std::pair<std::uint64_t, Completion>> completions;
  };

  void Complete(const std::string& key, KeyLoad& load);
  void Deliver(const std::string& key);

  const TemplateRegistry& registry_;
  int completionFrames_;
  bool waitForWorkers_ = false;
  std::uint64_t frame_ = 0;
  std::uint64_t nextId_ = 1;
  std::unordered_map<std::string, KeyLoad> loads_;
  // Loads still waiting for their frame: a frame with none skips the walk over the resident keys.
  std::size_t loading_ = 0;
  std::unordered_map<std::uint64_t, HandleState> handles_;
  std::unordered_map<std::string, int> productions_;
  // off-thread work whose last reference was released; kept until it finishes, never delivered
  std::vector<std::future<std::shared_ptr<Asset>>> abandoned_;
};

}  // namespace engine

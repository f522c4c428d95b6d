/*
 * Turns keyed requests into shared loads that finish in a later frame. Load creates or joins the
 * entry for a key and hands out a handle, Subscribe queues callbacks on that handle, and Tick
 * advances the frame counter, picks the loads that are due and runs Complete, then Deliver, for
 * each. Handles and loads sit in separate maps joined by the key, and a load's reference count
 * ties them together. Callbacks may call back into the loader, so the code looks entries up again
 * after running them.
 */
#include "engine/pool/AssetLoader.h"

#include <chrono>

#include "engine/Log.h"

namespace engine {

namespace {
// A zero timeout polls the worker without blocking the frame.
bool Ready(const std::future<std::shared_ptr<Asset>>& work) {
  return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
}  // namespace

AssetLoader::AssetLoader(const TemplateRegistry& registry, int completionFrames) : registry_(registry) {
  SetCompletionFrames(completionFrames);
}

AssetLoader::~AssetLoader() {
  // futures from std::async wait for their workers here, so no worker outlives the loader
  for (auto& work : abandoned_)
    if (work.valid()) work.wait();
}

LoadHandle AssetLoader::Load(const std::string& key) {
  // An existing entry is joined even if it has already finished or failed, so a failed key is not
  // produced again until its last handle is released.
  auto [it, fresh] = loads_.try_emplace(key);
  KeyLoad& load = it->second;
  if (fresh) {
    ++loading_;
    // With frame_ at 10 and a delay of 1, the load is due at 11, which the next Tick reaches.
    load.dueFrame = frame_ + static_cast<std::uint64_t>(completionFrames_);
    if (registry_.IsOffThread(key)) {
      TemplateRegistry::Producer producer = registry_.ProducerOf(key);
      // The worker holds its own copy of the producer, so it never reads the registry from its
      // thread.
      load.work = std::async(std::launch::async, [producer] { return producer ? producer() : nullptr; });
    }
  }
  ++load.references;
  const LoadHandle handle{nextId_++};
  handles_[handle.id].key = key;
  return handle;
}

std::uint64_t AssetLoader::Subscribe(LoadHandle handle, Completion completion) {
  auto it = handles_.find(handle.id);
  if (it == handles_.end() || !completion) return 0;
  const KeyLoad& load = loads_.at(it->second.key);
  if (load.status != LoadStatus::Loading) {
    // A copy, because the completion may release this handle and erase the load.
    const std::shared_ptr<Asset> asset = load.asset;
    completion(load.status, asset);
    return 0;
  }
  const std::uint64_t id = nextId_++;
  it->second.completions.emplace_back(id, std::move(completion));
  return id;
}

void AssetLoader::Unsubscribe(LoadHandle handle, std::uint64_t subscription) {
  auto it = handles_.find(handle.id);
  if (it == handles_.end()) return;
  auto& list = it->second.completions;
  std::erase_if(list, [subscription](const auto& entry) { return entry.first == subscription; });
}

void AssetLoader::Release(LoadHandle handle) {
  auto it = handles_.find(handle.id);
  if (it == handles_.end()) return;
  // Copied first, since erasing the handle destroys the string it refers to.
  const std::string key = it->second.key;
  handles_.erase(it);
  auto load = loads_.find(key);
  if (load == loads_.end() || --load->second.references > 0) return;
  // Destroying an unfinished std::async future blocks until its worker ends, so it is parked here
  // instead.
  if (load->second.work.valid()) abandoned_.push_back(std::move(load->second.work));
  if (load->second.status == LoadStatus::Loading) --loading_;
  loads_.erase(load);
}

LoadStatus AssetLoader::Status(LoadHandle handle) const {
  auto it = handles_.find(handle.id);
  if (it == handles_.end()) return LoadStatus::None;
  // The lookup cannot miss: a live handle holds a reference that keeps its load in the map.
  return loads_.at(it->second.key).status;
}

std::shared_ptr<Asset> AssetLoader::Result(LoadHandle handle) const {
  auto it = handles_.find(handle.id);
  if (it == handles_.end()) return nullptr;
  return loads_.at(it->second.key).asset;
}

int AssetLoader::ProductionCount(const std::string& key) const {
  auto it = productions_.find(key);
  return it == productions_.end() ? 0 : it->second;
}

void AssetLoader::Complete(const std::string& key, KeyLoad& load) {
  std::shared_ptr<Asset> asset;
  if (load.work.valid()) {
    // Taking the result leaves the future invalid, so a later Release has nothing to park.
    asset = load.work.get();
  } else if (TemplateRegistry::Producer producer = registry_.ProducerOf(key)) {
    asset = producer();
  } else {
    Log::Warning("asset key '", key, "' is not registered; its load fails");
  }
  ++productions_[key];
  load.asset = std::move(asset);
  --loading_;
  load.status = load.asset ? LoadStatus::Succeeded : LoadStatus::Failed;
  if (!load.asset) Log::Warning("loading asset '", key, "' failed");
}

void AssetLoader::Deliver(const std::string& key) {
  // Ids are gathered first because completions may add or erase handles, which would upset a walk
  // over the map.
  std::vector<std::uint64_t> ids;
  for (const auto& [id, state] : handles_)
    if (state.key == key && !state.completions.empty()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());  // requests are answered in the order they were made
  for (std::uint64_t id : ids) {
    // one at a time, so a completion that cancels a later one of the same handle is honoured
    while (true) {
      auto state = handles_.find(id);
      auto load = loads_.find(key);
      if (state == handles_.end() || load == loads_.end() || state->second.completions.empty()) break;
      // Taken out of the list before the call, so it runs once even if it changes that list.
      Completion completion = std::move(state->second.completions.front().second);
      state->second.completions.erase(state->second.completions.begin());
      // copies: the completion may release the last reference and so erase the load
      const LoadStatus status = load->second.status;
      const std::shared_ptr<Asset> asset = load->second.asset;
      completion(status, asset);
    }
  }
}

void AssetLoader::Tick() {
  ++frame_;
  if (!abandoned_.empty())
    std::erase_if(abandoned_, [](const auto& work) { return !work.valid() || Ready(work); });
  if (loading_ == 0) return;  // nothing is due
  // Completions can insert or erase loads, so the due keys are copied before any of them runs.
  std::vector<std::string> due;
  for (auto& [key, load] : loads_) {
    if (load.status != LoadStatus::Loading || load.dueFrame > frame_) continue;
    if (load.work.valid() && !Ready(load.work)) {
      if (!waitForWorkers_) continue;  // the worker is still busy; next frame
      load.work.wait();
    }
    due.push_back(key);
  }
  // Sorting makes the order independent of the hash map's layout.
  std::sort(due.begin(), due.end());
  for (const std::string& key : due) {
    auto it = loads_.find(key);
    // A completion for an earlier key may have released this one.
    if (it == loads_.end()) continue;
    Complete(key, it->second);
    Deliver(key);
  }
}

}  // namespace engine

#pragma once
// One asset loaded on demand by key and shared by everyone who asks for it: the load starts on the
// first request, every request made meanwhile is answered when it completes, and the asset stays
// until the pair is cleaned up. Sprites, the loading screen, special particles and pool templates
// are all held this way.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/CancelAction.h"

template <class T>
class AssetPair {
 public:
  using Delivery = std::function<void(std::shared_ptr<const T>)>;

  AssetPair() = default;
  explicit AssetPair(std::string key) : assetReference(std::move(key)) {}
  /// A copy names the same key but shares no load: it starts absent.
  AssetPair(const AssetPair& other) : assetReference(other.assetReference) {}
  AssetPair& operator=(const AssetPair& other) {
    if (this != &other) {
      assetReference = other.assetReference;
      state_ = std::make_shared<State>();
    }
    return *this;
  }
  /// A move carries the load along (a list of pairs may grow while loads run).
  AssetPair(AssetPair&& other) noexcept
      : assetReference(std::move(other.assetReference)), state_(std::exchange(other.state_, std::make_shared<State>())) {}
  AssetPair& operator=(AssetPair&& other) noexcept {
    if (this != &other) {
      assetReference = std::move(other.assetReference);
      state_ = std::exchange(other.state_, std::make_shared<State>());
    }
    return *this;
  }

  /// Key of the asset in the template registry.
  std::string assetReference;

  /// The loaded asset, or none (absent, loading, failed or released).
  const std::shared_ptr<const T>& Asset() const { return state_->asset; }
  /// The load's handle; invalid when no load is held.
  engine::LoadHandle Handle() const { return state_->handle; }
  /// The last load failed (or delivered something that is not a T).
  bool Failed() const { return state_->failed; }

  /// Delivers the asset to `onComplete`: at once when it is loaded (returning no cancel action),
  /// otherwise when the load completes, with none when it failed. Calling the cancel action before
  /// then withdraws `onComplete`; the load goes on and its result is kept, unless the action is
  /// called with `clean`, which also releases the pair.
  engine::CancelAction GetAsset(engine::AssetLoader& loader, Delivery onComplete) {
    const std::shared_ptr<State> state = state_;
    if (state->asset) {
      if (onComplete) onComplete(state->asset);
      return {};
    }
    const std::weak_ptr<State> weak = state;
    if (!state->handle.Valid()) {
      state->failed = false;
      state->handle = loader.Load(assetReference);
      const std::string key = assetReference;
      loader.Subscribe(state->handle, [weak, key](engine::LoadStatus status, const std::shared_ptr<engine::Asset>& asset) {
        const std::shared_ptr<State> s = weak.lock();
        if (!s) return;
        if (status == engine::LoadStatus::Succeeded) s->asset = std::dynamic_pointer_cast<const T>(asset);
        s->failed = !s->asset;
        if (s->failed)
          engine::Log::Error("assets: '", key, "' ",
                             status == engine::LoadStatus::Succeeded ? "is not of the expected kind" : "failed to load");
      });
    }
    const engine::LoadHandle handle = state->handle;
    const std::uint64_t subscription =
        loader.Subscribe(handle, [weak, onComplete](engine::LoadStatus, const std::shared_ptr<engine::Asset>&) {
          const std::shared_ptr<State> s = weak.lock();
          if (onComplete) onComplete(s ? s->asset : nullptr);
        });
    if (subscription == 0) return {};  // the load had already completed: delivered just now
    engine::AssetLoader* source = &loader;  // a scene system: it outlives every request
    return engine::CancelAction([source, weak, handle, subscription](bool clean) {
      source->Unsubscribe(handle, subscription);
      if (const std::shared_ptr<State> s = weak.lock(); clean && s && s->handle == handle) Release(*source, *s);
    });
  }

  /// Takes an asset that is resident (produced at once, outside the loader).
  void SetResident(std::shared_ptr<const T> asset) {
    state_->asset = std::move(asset);
    state_->failed = !state_->asset;
  }

  /// Releases the load (if any) and forgets the asset; the pair can be loaded again.
  void CleanUp(engine::AssetLoader* loader) {
    if (loader) {
      Release(*loader, *state_);
    } else {
      state_->handle = {};
      state_->asset.reset();
      state_->failed = false;
    }
  }

 private:
  struct State {
    std::shared_ptr<const T> asset;
    engine::LoadHandle handle;
    bool failed = false;
  };
  static void Release(engine::AssetLoader& loader, State& s) {
    if (s.handle.Valid()) loader.Release(s.handle);
    s.handle = {};
    s.asset.reset();
    s.failed = false;
  }

  // Shared with the loader's callbacks through weak references, so a pair that is gone (its owner
  // destroyed, its list reallocated) is never written to.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

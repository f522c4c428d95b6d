#pragma once
// Lists of assets loaded on demand, owned by a scene manager that is also their singleton (the
// audio manager's clips, a list of icons). Each entry loads once, answers every request made
// while it loads, and forgets its asset when released. EnumerableAssetPool adds a late-load flag
// per entry, so that the entries of one world are released when it is left.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"
#include "game/foundation/AssetPair.h"
#include "game/foundation/Singleton.h"

template <class T>
struct PoolableAssetData {
  AssetPair<T> asset;

  /// Delivers the asset (none when it failed to load); see AssetPair::GetAsset.
  engine::CancelAction Get(engine::AssetLoader& loader, typename AssetPair<T>::Delivery onSpawn) {
    return asset.GetAsset(loader, std::move(onSpawn));
  }
  void Release(engine::AssetLoader* loader) { asset.CleanUp(loader); }
};

template <class T>
struct EnumerableAssetData : PoolableAssetData<T> {
  /// Released whenever a world is left.
  bool lateLoad = false;
};

template <class Owner, class T, class Data = PoolableAssetData<T>>
class PoolableAssets : public Singleton<Owner> {
 public:
  std::vector<Data> datas;

  /// The asset of entry `index` (none, logged, when there is no such entry).
  engine::CancelAction Get(int index, typename AssetPair<T>::Delivery onSpawn) {
    engine::AssetLoader* loader = this->GetScene().template GetSystem<engine::AssetLoader>();
    if (index < 0 || index >= static_cast<int>(datas.size()) || !loader) {
      engine::Log::Error("assets: no entry ", index, loader ? "" : " (no asset loader in the scene)");
      if (onSpawn) onSpawn(nullptr);
      return {};
    }
    return datas[static_cast<std::size_t>(index)].Get(*loader, std::move(onSpawn));
  }
  /// Releases every entry.
  void ReleaseAll() {
    engine::AssetLoader* loader = this->GetScene().template GetSystem<engine::AssetLoader>();
    for (Data& d : datas) d.Release(loader);
  }
};

template <class Owner, class T>
class EnumerableAssetPool : public PoolableAssets<Owner, T, EnumerableAssetData<T>> {
 public:
  /// Releases the late-loaded entries only.
  void CleanLate() {
    engine::AssetLoader* loader = this->GetScene().template GetSystem<engine::AssetLoader>();
    for (EnumerableAssetData<T>& d : this->datas)
      if (d.lateLoad) d.Release(loader);
  }
};

/*
 * Serves sprites and prefab instances from lists of asset pairs through the scene's asset loader.
 * Indexed requests hold the index to the list's range and hand the callback to the chosen pair.
 * With an empty list or no loader, the callback gets null at once and the returned cancel action
 * is empty. The refund methods take instances back: they destroy the object, then clean up its
 * pair.
 */
#include "game/foundation/AssetManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"

namespace {
// The nearest entry: indexes below 0 read the first, past the end the last.
int Clamp(int index, std::size_t count) { return std::clamp(index, 0, static_cast<int>(count) - 1); }
}  // namespace

// Null when the scene has no loader. Requests check for that, while the refund methods pass it on
// to the pair's CleanUp.
engine::AssetLoader* AssetManager::Loader() const {
  engine::AssetLoader* loader = GetScene().GetSystem<engine::AssetLoader>();
  if (!loader) engine::Log::Error("assets: no asset loader in the scene");
  return loader;
}

engine::CancelAction AssetManager::RequestSprite(std::vector<SpritePair>& list, int index, const char* what,
                                                 SpriteCallback onGet) {
  engine::AssetLoader* loader = Loader();
  // An empty list must be caught before Clamp, whose upper bound would be -1, below its lower
  // bound, which std::clamp does not allow.
  if (list.empty() || !loader) {
    if (list.empty()) engine::Log::Error("assets: no ", what, " is listed");
    if (onGet) onGet(nullptr);
    return {};
  }
  // With 4 entries, index -2 reads entry 0 and index 9 reads entry 3.
  return list[static_cast<std::size_t>(Clamp(index, list.size()))].GetAsset(*loader, std::move(onGet));
}

engine::CancelAction AssetManager::RequestResourceSprite(int resourceIndex, SpriteCallback onGet) {
  return RequestSprite(resourceImages, resourceIndex, "resource sprite", std::move(onGet));
}

engine::CancelAction AssetManager::RequestToolSprite(ToolType type, SpriteCallback onGet) {
  // The enum value is the position in the list, so toolAssetPairs must follow the order of
  // ToolType.
  return RequestSprite(toolAssetPairs, static_cast<int>(type), "tool sprite", std::move(onGet));
}

engine::CancelAction AssetManager::RequestAgeLabelSprite(int ageIndex, SpriteCallback onGet) {
  return RequestSprite(ageLabelImages, ageIndex, "age label", std::move(onGet));
}

engine::CancelAction AssetManager::LoadItemIcon(int index, SpriteCallback onGet) {
  engine::AssetLoader* loader = Loader();
  if (itemIconImages.empty() || !loader) {
    if (itemIconImages.empty()) engine::Log::Error("assets: no item icon is listed");
    if (onGet) onGet(nullptr);
    return {};
  }
  // Each icon entry wraps its sprite pair in a member, so this list cannot go through
  // RequestSprite.
  return itemIconImages[static_cast<std::size_t>(Clamp(index, itemIconImages.size()))].pair.GetAsset(*loader,
                                                                                                      std::move(onGet));
}

engine::CancelAction AssetManager::RequestInstance(TemplatePair& pair, const char* what, InstanceCallback onGet) {
  engine::AssetLoader* loader = Loader();
  if (!loader) {
    if (onGet) onGet(nullptr);
    return {};
  }
  // The load may finish after this manager is gone, so the callback holds a handle instead of
  // `this`. In that case nothing is instantiated and onGet receives null.
  const engine::Handle<AssetManager> self(this);
  return pair.GetAsset(*loader, [self, what, onGet](std::shared_ptr<const engine::Template> prefab) {
    engine::GameObject* instance = nullptr;
    if (AssetManager* m = self.Get(); m && prefab)
      instance = &prefab->Instantiate(m->GetScene());
    else if (!prefab)
      engine::Log::Error("assets: the ", what, " is not available");
    if (onGet) onGet(instance);
  });
}

engine::CancelAction AssetManager::RequestLoadingScreen(InstanceCallback onGet) {
  return RequestInstance(loadingScreen, "loading screen", std::move(onGet));
}

void AssetManager::RefundLoadingScreen(engine::GameObject& screen) {
  // The screen may already be destroyed; its pair is cleaned up either way.
  if (!screen.IsDestroyed()) GetScene().Destroy(screen);
  loadingScreen.CleanUp(Loader());
}

engine::CancelAction AssetManager::RequestRvParticle(SpecialType specialType, InstanceCallback onGet) {
  if (specialParticles.empty()) {
    engine::Log::Error("assets: no special particle is listed");
    if (onGet) onGet(nullptr);
    return {};
  }
  TemplatePair& pair = specialParticles[static_cast<std::size_t>(Clamp(static_cast<int>(specialType), specialParticles.size()))];
  return RequestInstance(pair, "special particle", std::move(onGet));
}

// Pass the type given to RequestRvParticle: the same clamping then leads back to the same pair.
void AssetManager::RefundSpecialParticle(SpecialType specialType, engine::GameObject& instance) {
  if (!instance.IsDestroyed()) GetScene().Destroy(instance);
  if (specialParticles.empty()) return;
  specialParticles[static_cast<std::size_t>(Clamp(static_cast<int>(specialType), specialParticles.size()))].CleanUp(
      Loader());
}

void AssetManager::CleanUp() {
  // Asks the scene directly instead of through Loader(), so a missing loader is not logged as an
  // error during clean-up.
  engine::AssetLoader* loader = GetScene().GetSystem<engine::AssetLoader>();
  for (SpritePair& pair : resourceImages) pair.CleanUp(loader);
  for (SpritePair& pair : toolAssetPairs) pair.CleanUp(loader);
}

// Can be called before a manager is published: the callback then gets null, so the caller is not
// left waiting.
engine::CancelAction AssetManagerExtensions::ToolSprite(ToolType type, AssetManager::SpriteCallback onGet) {
  if (!AssetManager::THIS) {
    engine::Log::Error("assets: a tool sprite was asked for before the asset manager was published");
    if (onGet) onGet(nullptr);
    return {};
  }
  return AssetManager::THIS->RequestToolSprite(type, std::move(onGet));
}

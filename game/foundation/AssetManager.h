#pragma once
// Sprites, the loading screen and the special-form particles, each loaded on demand by asset key
// and kept until released; published at boot. Every request returns a cancel action (none when it
// was served at once); an index past either end of its list reads the nearest entry.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/pool/CancelAction.h"
#include "engine/pool/SpriteAsset.h"
#include "engine/pool/Template.h"
#include "game/foundation/AssetPair.h"
#include "game/foundation/Singleton.h"
#include "game/units/EvolverSpecialType.h"
#include "game/units/ToolType.h"

namespace engine {
class AssetLoader;
}

class AssetManager : public Singleton<AssetManager> {
 public:
  using SpritePair = AssetPair<engine::SpriteAsset>;
  using TemplatePair = AssetPair<engine::Template>;
  using SpriteCallback = std::function<void(std::shared_ptr<const engine::SpriteAsset>)>;
  using InstanceCallback = std::function<void(engine::GameObject* instance)>;

  /// An item icon with the name it is listed under.
  struct PairExtraInfo {
    std::string name;
    SpritePair pair;
  };

  std::vector<SpritePair> resourceImages;  ///< by age index (level - 1)
  std::vector<SpritePair> toolAssetPairs;  ///< by tool type
  std::vector<SpritePair> ageLabelImages;  ///< by age index
  std::vector<PairExtraInfo> itemIconImages;  ///< by meta item index
  TemplatePair loadingScreen;
  std::vector<TemplatePair> specialParticles;  ///< by special type

  engine::CancelAction RequestResourceSprite(int resourceIndex, SpriteCallback onGet);
  engine::CancelAction RequestToolSprite(ToolType type, SpriteCallback onGet);
  engine::CancelAction RequestAgeLabelSprite(int ageIndex, SpriteCallback onGet);
  engine::CancelAction LoadItemIcon(int index, SpriteCallback onGet);

  /// Loads the loading-screen template and delivers a new instance of it (at the scene root), or
  /// none when it failed to load.
  engine::CancelAction RequestLoadingScreen(InstanceCallback onGet);
  /// Destroys that instance and releases the template.
  void RefundLoadingScreen(engine::GameObject& screen);
  /// True from a request of the loading screen until it is delivered (a load takes a frame or
  /// more): the window shows the screen's look meanwhile, not the world and interface behind it.
  bool LoadingScreenOnItsWay() const {
    return loadingScreen.Handle().Valid() && !loadingScreen.Asset() && !loadingScreen.Failed();
  }
  /// Loads the particle template of a special form and delivers a new instance of it, or none.
  engine::CancelAction RequestRvParticle(SpecialType specialType, InstanceCallback onGet);
  /// Destroys the instance and releases the template.
  void RefundSpecialParticle(SpecialType specialType, engine::GameObject& instance);

  /// Releases every resource and tool sprite (on every world switch); age labels, item icons, the
  /// loading screen and the special particles stay.
  void CleanUp();

 private:
  engine::AssetLoader* Loader() const;
  engine::CancelAction RequestSprite(std::vector<SpritePair>& list, int index, const char* what, SpriteCallback onGet);
  engine::CancelAction RequestInstance(TemplatePair& pair, const char* what, InstanceCallback onGet);
};

// The static form of the tool sprite request, for code without the manager at hand.
struct AssetManagerExtensions {
  static engine::CancelAction ToolSprite(ToolType type, AssetManager::SpriteCallback onGet);
};

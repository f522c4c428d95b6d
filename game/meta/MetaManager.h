#pragma once
#include "engine/Handle.h"
#include "game/foundation/Singleton.h"

// The meta inventories of the hero, the workers and the farms, and the buffs they give.
class MetaManager : public Singleton<MetaManager> {
 public:
  /// Prepares the manager of the scene and returns the instance to publish (the scene's own).
  static MetaManager* Init(MetaManager* sceneInstance) { return sceneInstance; }
};

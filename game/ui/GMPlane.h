#pragma once
// Developer tool: grants resources and gems with the same flights a reward uses. It exists only
// in debug builds, so a shipped game has no way to grant either.
#ifndef NDEBUG
#include <functional>

#include "engine/Component.h"

class GMPlane : public engine::Component {
 public:
  /// Flies `icons` icons worth `amount` in total (the UI manager's rewarded-resource and meta flights).
  using Flight = std::function<void(int icons, int amount)>;

  Flight collectRvResource;
  Flight collectMeta;
  /// The current level (1 for the first age).
  std::function<int()> currentLevel;
  /// Resources a rewarded grant gives per level.
  int freeRvResourcePerLevel = 60;

  /// 10 resource icons worth level × freeRvResourcePerLevel, flown to the hero.
  void AddResoure();
  /// 100 gems in 100 icons, flown into the bag.
  void AddGem();
};
#endif

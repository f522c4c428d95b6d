#pragma once
#include "engine/Log.h"

// The channel's custom statistics (home shown, weapons, tasks ...).
class CustomAnalytics {
 public:
  /// The home screen was shown at game start. The channel bridge is not wired yet: only logged.
  static void App_home_show() { engine::Log::Debug("CustomAnalytics: app_home_show"); }
  /// The weapon evolutions of a level: reported with count 1 when a world is entered.
  static void Weapon_Stats(int level, int count) {
    engine::Log::Debug("CustomAnalytics: weapon_stats level ", level, " count ", count);
  }
};

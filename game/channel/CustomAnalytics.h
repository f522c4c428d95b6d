#pragma once
#include "engine/Log.h"

// The channel's custom statistics (home shown, weapons, tasks ...).
class CustomAnalytics {
 public:
  /// The home screen was shown at game start. The channel bridge is not wired yet: only logged.
  static void App_home_show() { engine::Log::Debug("CustomAnalytics: app_home_show"); }
};

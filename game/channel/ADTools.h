#pragma once
#include <functional>
#include <string_view>

#include "engine/Log.h"

// The game's door to the channel's ads: interstitials by placement, rewarded videos, banners.
class ADTools {
 public:
  /// Starts one interstitial attempt at placement `adpos` after `delayTime` seconds. The channel
  /// bridge is not wired yet: the request is only logged, and `action` is kept for its callers.
  static void DelayOpenPlaqueAD(std::string_view adpos, float delayTime, std::function<void()> action) {
    (void)action;
    engine::Log::Debug("ADTools: interstitial requested at '", adpos, "' after ", delayTime, " s");
  }
  /// Opens and closes the banner on the channel (only logged until the bridge is wired).
  static void OpenBanner() { engine::Log::Debug("ADTools: banner opened"); }
  static void CloseBanner() { engine::Log::Debug("ADTools: banner closed"); }
};

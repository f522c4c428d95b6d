#pragma once
// The publisher's analytics and ads SDK as the game sees it: whether it has started, the remote
// tunable values, progression and menu events, and the reports that an ad or a product is on offer.
// Every call is made on the main thread; implementations deliver their signals there too.
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Signal.h"
#include "engine/services/RemoteConfigStore.h"

namespace engine {

class PublisherSdk {
 public:
  virtual ~PublisherSdk() = default;

  /// True once the SDK has started. Check it before connecting to Initialized(), which fires once.
  bool IsInitialized() const { return initialized_; }
  Signal<>& Initialized() { return initializedSignal_; }
  /// True once the first set of remote values was fetched (or found to be absent): from then on
  /// the tunable values are the ones the publisher intends.
  bool IsRemoteConfigInitialized() const { return remoteConfigInitialized_; }
  Signal<>& RemoteConfigInitialized() { return remoteConfigSignal_; }
  /// The store of live tunable holders (get-or-create by key and default).
  RemoteConfigStore& RemoteConfig() { return remoteConfig_; }

  /// Runs the SDK's own work that must happen on the main thread (start-up, refreshed values);
  /// called once a frame by the game loop.
  virtual void Update() {}

  /// Progression events.
  void LevelStarted(int level) { Send("level_started", {{"level", level}}); }
  void LevelFailed(std::string_view level) { Send("level_failed", {{"level", level}}); }
  void LevelCompleted() { Send("level_completed", nlohmann::json::object()); }
  void Checkpoint(std::string_view name) { Send("checkpoint", {{"name", name}}); }
  void TutorialStepStarted(int step) { Send("tutorial_step_started", {{"step", step}}); }
  void TutorialStepCompleted(int step) { Send("tutorial_step_completed", {{"step", step}}); }
  /// Play is under way (again): after start-up, and after a menu that covered the world closed.
  void GameplayStarted() { Send("gameplay_started", nlohmann::json::object()); }
  void MenuOpened(std::string_view menu) { Send("menu_opened", {{"menu", menu}}); }
  void MenuClosed(std::string_view menu) { Send("menu_closed", {{"menu", menu}}); }
  /// The last world was completed: there is nothing left to play.
  void GameEnded() { Send("game_ended", nlohmann::json::object()); }

  /// A rewarded video is on offer at `placement`.
  void RewardedVideoSuggested(std::string_view placement, std::string_view kind = "default") {
    Send("rewarded_video_suggested", {{"placement", placement}, {"kind", kind}});
  }
  /// A product is on offer in `popup`.
  void ProductSuggested(std::string_view product, std::string_view popup) {
    Send("product_suggested", {{"product", product}, {"popup", popup}});
  }
  /// Asks the SDK to preload its high-value rewarded and interstitial ads.
  void LoadHighValueAds() { Send("high_value_ads_preload", nlohmann::json::object()); }

  /// Height in canvas units of the banner the SDK shows for `bannerKey`; 0 when it shows none.
  virtual float BannerHeight(std::string_view bannerKey) const = 0;

 protected:
  /// Hands one event to the SDK: `event` names it, `fields` (an object) holds its parameters.
  virtual void Send(std::string_view event, const nlohmann::json& fields) = 0;

  /// Sets the flag and fires the signal once; later calls do nothing.
  void MarkInitialized();
  void MarkRemoteConfigInitialized();

 private:
  bool initialized_ = false;
  bool remoteConfigInitialized_ = false;
  Signal<> initializedSignal_;
  Signal<> remoteConfigSignal_;
  RemoteConfigStore remoteConfig_;
};

// The headless default: started at once, no remote values, every event dropped.
class NullPublisherSdk final : public PublisherSdk {
 public:
  NullPublisherSdk() {
    MarkRemoteConfigInitialized();
    MarkInitialized();
  }
  float BannerHeight(std::string_view) const override { return 0.0f; }

 protected:
  void Send(std::string_view, const nlohmann::json&) override {}
};

}  // namespace engine

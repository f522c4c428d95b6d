#pragma once
// The platform services the game talks to, made in one place. The app builds them once (desktop
// or headless), hands them to the game manager, and adds a ServicesSystem to the scene so their
// main-thread work (start-up signals, refreshed remote values, HTTP answers) runs every frame.
// Tests build the same struct from test doubles.
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/services/GameAnalyticsSdk.h"
#include "engine/services/HttpClient.h"
#include "engine/services/PublisherSdk.h"

namespace engine {

class Clock;
class DataFolder;

struct Services {
  std::unique_ptr<PublisherSdk> publisher;
  std::unique_ptr<GameAnalyticsSdk> gameAnalytics;
  std::unique_ptr<HttpClient> http;

  /// The desktop services: remote values and event logs in `folder`, real HTTP. `build` is the
  /// game's version as the analytics sessions name it.
  static Services Desktop(const DataFolder& folder, std::shared_ptr<const Clock> clock, std::string build);
  /// Headless: nothing leaves the process; the SDKs report themselves started at once.
  static Services Null();

  /// Main thread, once a frame.
  void Update();
};

// Runs Services::Update in the scene's input phase, before any component's update reads a value.
class ServicesSystem final : public SceneSystem {
 public:
  /// `services` must outlive the scene's use of this system.
  explicit ServicesSystem(Services& services) : services_(services) {}
  void Input(Scene&) override { services_.Update(); }

 private:
  Services& services_;
};

}  // namespace engine

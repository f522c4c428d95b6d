#pragma once
// Test double of the publisher SDK: starts when the test says so and keeps every event it was
// handed, with the time it arrived when the test gives it a time source.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/PublisherSdk.h"

class FakePublisherSdk final : public engine::PublisherSdk {
 public:
  struct Event {
    std::string name;
    nlohmann::json fields;
    double at = 0.0;
    /// "checkpoint name=CinematicComplete": the name, then each field as key=value.
    std::string ToString() const {
      std::string out = name;
      for (const auto& [key, value] : fields.items())
        out += " " + key + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
      return out;
    }
  };

  explicit FakePublisherSdk(bool initialized = true) {
    if (initialized) Initialize();
  }
  /// Reports the SDK and its remote configuration started, firing their signals.
  void Initialize() {
    MarkRemoteConfigInitialized();
    MarkInitialized();
  }
  /// Where each event's `at` comes from (a scene's unscaled time, say).
  void SetTimeSource(std::function<double()> now) { now_ = std::move(now); }

  const std::vector<Event>& Events() const { return events_; }
  std::vector<std::string> EventTexts() const {
    std::vector<std::string> out;
    for (const auto& e : events_) out.push_back(e.ToString());
    return out;
  }
  void ClearEvents() { events_.clear(); }

  float bannerHeight = 0.0f;
  float BannerHeight(std::string_view) const override { return bannerHeight; }

 protected:
  void Send(std::string_view event, const nlohmann::json& fields) override {
    events_.push_back({std::string(event), fields, now_ ? now_() : 0.0});
  }

 private:
  std::vector<Event> events_;
  std::function<double()> now_;
};

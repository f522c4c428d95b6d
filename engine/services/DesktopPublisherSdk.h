#pragma once
// The publisher SDK on the desktop: remote values come from `remote_config.json` in the data
// folder (read at start and again whenever the file changes while the game runs), and every
// event is appended to `analytics.jsonl` there. It reports itself started on its first update,
// on the main thread, as the device SDK does some time after launch.
#include <memory>
#include <optional>
#include <string>

#include "engine/DataFolder.h"
#include "engine/services/JsonLinesLog.h"
#include "engine/services/PublisherSdk.h"

namespace engine {

class Clock;

struct DesktopPublisherSdkOptions {
  /// How often the configuration file is looked at, in seconds of the clock.
  double pollSeconds = 1.0;
  /// The banner height the SDK reports while a banner is wanted, in canvas units.
  float bannerHeight = 0.0f;
  /// A configuration file larger than this is refused (it cannot be a list of tunables).
  std::size_t maxConfigBytes = 1 << 20;
};

class DesktopPublisherSdk final : public PublisherSdk {
 public:
  static constexpr const char* kConfigFile = "remote_config.json";
  static constexpr const char* kEventFile = "analytics.jsonl";

  DesktopPublisherSdk(const DataFolder& folder, std::shared_ptr<const Clock> clock,
                      DesktopPublisherSdkOptions options = {});

  /// First call: the SDK and its remote configuration report themselves initialised. Every
  /// `pollSeconds` after that: a changed configuration file is read again. A file that does not
  /// read is logged and ignored, and the values in force stay; a removed file keeps them too,
  /// like a remote service that cannot be reached.
  void Update() override;
  float BannerHeight(std::string_view bannerKey) const override;

  const std::filesystem::path& ConfigPath() const { return configPath_; }

 protected:
  void Send(std::string_view event, const nlohmann::json& fields) override;

 private:
  void Reload();

  std::shared_ptr<const Clock> clock_;
  DesktopPublisherSdkOptions options_;
  std::filesystem::path configPath_;
  JsonLinesLog events_;
  std::optional<std::string> lastText_;  // the file's text at the last look; nullopt when absent
  std::uintmax_t lastSize_ = 0;
  std::int64_t lastPollTicks_ = 0;
};

}  // namespace engine

/*
 * Feeds remote configuration from a local file and logs events to another. Update polls by the
 * clock, and Reload lets a file through only if it exists, is small enough, differs from the last
 * text and parses; only then are its values delivered.
 */
#include "engine/services/DesktopPublisherSdk.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {

DesktopPublisherSdk::DesktopPublisherSdk(const DataFolder& folder, std::shared_ptr<const Clock> clock,
                                         DesktopPublisherSdkOptions options)
    : clock_(std::move(clock)),
      options_(options),
      configPath_(folder.Root() / kConfigFile),
      events_(folder.Root() / kEventFile, clock_),
      lastPollTicks_(clock_->NowTicks()) {
  Reload();  // the values are in force before the game reads its first tunable
}

void DesktopPublisherSdk::Update() {
  if (!IsInitialized()) {
    MarkRemoteConfigInitialized();
    MarkInitialized();
  }
  const std::int64_t now = clock_->NowTicks();
  // Without this the difference would stay negative, and polling would pause until the clock had
  // caught up with the old time.
  if (now < lastPollTicks_) lastPollTicks_ = now;  // the clock was set back
  if (now - lastPollTicks_ < Clock::SecondsToTicks(options_.pollSeconds)) return;
  lastPollTicks_ = now;
  Reload();
}

void DesktopPublisherSdk::Reload() {
  const auto stamp = Files::StampOf(configPath_);
  if (!stamp) {
    if (lastText_) Log::Info(configPath_.string(), " was removed; the remote values in force are kept");
    // Forgetting the text lets the same file be delivered again when it comes back.
    lastText_.reset();
    return;
  }
  if (stamp->size > options_.maxConfigBytes) {
    // The size is remembered so that an oversized file is logged once, not at each poll, until its
    // size changes.
    if (lastSize_ != stamp->size)
      Log::Error(configPath_.string(), ": ", stamp->size, " bytes is too large for a configuration file; ignored");
    lastSize_ = stamp->size;
    return;
  }
  lastSize_ = stamp->size;
  std::string error;
  auto text = Files::ReadWhole(configPath_, &error);
  if (!text) {
    Log::Error("remote config: ", error);
    return;
  }
  if (text == lastText_) return;
  // Stored before parsing, so a broken text is reported once and not parsed again until it is
  // edited.
  lastText_ = *text;
  auto values = RemoteConfigStore::Parse(*text, &error);
  if (!values) {
    Log::Error(configPath_.string(), ": ", error, "; the remote values in force are kept");
    return;
  }
  Log::Info("remote config: ", values->size(), " value(s) read from ", configPath_.string());
  RemoteConfig().Deliver(std::move(*values));
}

float DesktopPublisherSdk::BannerHeight(std::string_view) const { return options_.bannerHeight; }

void DesktopPublisherSdk::Send(std::string_view event, const nlohmann::json& fields) { events_.Append(event, fields); }

}  // namespace engine

#pragma once
// An append-only log of events, one JSON object per line, which the desktop stand-ins of the
// platform SDKs write so that what the game reported can be read (and diffed) after a run:
//   {"utc":"20261223T154918Z","ticks":638700000000000000,"event":"level_started","level":3}
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Clock;

class JsonLinesLog {
 public:
  /// `clock` stamps each line. The file and its folder are created on the first append.
  JsonLinesLog(std::filesystem::path path, std::shared_ptr<const Clock> clock);

  /// Appends one line: the stamps, "event", then the members of `fields` (an object; others are
  /// ignored). Each line goes out in one write, so a crash never leaves half of one followed by
  /// another. Text that is not UTF-8 is written with replacement characters. A failing disk is
  /// logged once and the event dropped: the game never stops for its logs.
  void Append(std::string_view event, const nlohmann::json& fields);

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::shared_ptr<const Clock> clock_;
  bool failureReported_ = false;
};

}  // namespace engine

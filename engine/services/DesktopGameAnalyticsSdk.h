#pragma once
#include <memory>
#include <string>

#include "engine/DataFolder.h"
#include "engine/services/GameAnalyticsSdk.h"
#include "engine/services/JsonLinesLog.h"

namespace engine {

class Clock;

// On the desktop the session start is appended to `game_analytics.jsonl` in the data folder.
class DesktopGameAnalyticsSdk final : public GameAnalyticsSdk {
 public:
  static constexpr const char* kEventFile = "game_analytics.jsonl";
  /// `build` names the game's version in the session record.
  DesktopGameAnalyticsSdk(const DataFolder& folder, std::shared_ptr<const Clock> clock, std::string build);

 protected:
  void OnInitialize() override;

 private:
  JsonLinesLog events_;
  std::string build_;
};

}  // namespace engine

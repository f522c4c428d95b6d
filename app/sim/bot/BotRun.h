#pragma once
// A bot run inside either program: the options that ask for it (--bot, --until-level, --report),
// the bot put into the scene, the rules checked after every frame, and the end of the run (the
// report written, a summary line, the exit status).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/sim/bot/BotInvariants.h"
#include "app/sim/bot/BotReport.h"
#include "engine/Handle.h"

namespace CLI {
class App;
class Option;
}
namespace engine {
class Scene;
}
class PlayerBot;

struct BotOptions {
  bool enabled = false;
  /// Stop once this level has loaded; unset plays until the last age's portal has been used.
  std::optional<int> untilLevel;
  /// Where the JSON report goes; empty writes none.
  std::filesystem::path report;

  /// Adds --bot, --until-level and --report to `app`, writing into this object, which must
  /// outlive the parse; returns the --bot flag (for options of a program's own that need it).
  CLI::Option* AddTo(CLI::App& app);
};

class BotRun {
 public:
  /// Simulated time a bot run may take at most when no --frames or --seconds bounds it.
  static constexpr double kLongestRun = 8.0 * 3600.0;

  /// Puts the bot into `scene`, on an object of its own.
  BotRun(engine::Scene& scene, const BotOptions& options);
  ~BotRun();

  /// Checks the rules on the frame that just ran (`frame` counts from 1).
  void AfterFrame(std::uint64_t frame);
  /// The bot finished or gave up.
  bool Done() const;
  /// The level the bot last saw loaded (0 in the opening scene, -1 before any).
  int Level() const;
  /// Ends the run: writes the report, prints a summary and the pace table to `out`, and returns
  /// the exit status: 0 when the bot finished with no broken rule and no error logged, 1
  /// otherwise (a pace the content gets wrong is said, not failed).
  int Finish(double simulatedSeconds, double wallSeconds, std::uint64_t seed, std::ostream& out);

 private:
  engine::Scene& scene_;
  BotOptions options_;
  BotReport report_;
  BotInvariants invariants_;
  engine::Handle<PlayerBot> bot_;
};

#pragma once
// The command-line options both programs share (`ageforge` and `ageforge-sim`). Each program
// builds one CLI::App, lets AppOptions add the shared options to it, adds its own (the window's
// size, a screenshot file ...) and parses once through ParseCommandLine, so every option prints
// in one --help and every mistake is reported the same way.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace engine {

struct AppOptions {
  /// Exit status for an unknown option or a bad value.
  static constexpr int kUsageError = 2;
  /// Languages the game ships.
  static constexpr const char* kLanguages[] = {"zh", "en"};

  /// The data folder (saves, preferences, service logs); empty for the default one.
  std::filesystem::path dataDir;
  /// Frames to run before the application is paused and the program quits.
  std::optional<std::uint64_t> frames;
  /// Seconds of simulated (unscaled) time to run instead of a frame count.
  std::optional<double> seconds;
  /// Seed of the gameplay and cosmetic random streams; unset lets the program choose.
  std::optional<std::uint64_t> seed;
  /// "zh" or "en"; empty keeps the language the player chose (or the device's).
  std::string lang;
  /// 1-based level to start in; unset keeps the saved level.
  std::optional<int> level;

  /// Adds --data-dir, --frames, --seconds, --seed, --lang and --level to `app`, writing into
  /// this object, which must outlive the parse.
  void AddTo(CLI::App& app);
};

/// Parses the command line into `app`. Returns nullopt when the program should go on; otherwise
/// the status to exit with, after the help (0) or a clear message naming the fault and pointing
/// at --help (AppOptions::kUsageError) was written to `out` or `err`.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err);

}  // namespace engine

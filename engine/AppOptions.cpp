/*
 * Turns the command line into stored settings and a decision to go on or exit. AddTo registers
 * options whose callbacks write into the AppOptions object, and CLI11 runs each check on the raw
 * text before the value is stored. ParseCommandLine then runs the parse and turns CLI11's
 * exceptions into a printed message and an exit status. AddTo must therefore come first, and the
 * object must stay at the same address until the parse is over.
 */
#include "engine/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <ostream>
#include <vector>

namespace engine {

namespace {

// Longest simulated run accepted: far beyond any test, and small enough that its frame count
// can never overflow.
constexpr double kMaxSeconds = 1e9;

}  // namespace

void AppOptions::AddTo(CLI::App& app) {
  app.add_option_function<std::string>(
         "--data-dir", [this](const std::string& dir) { dataDir = dir; },
         "Folder for saves, preferences and service logs (default: $XDG_DATA_HOME/ageforge)")
      ->type_name("DIR")
      ->check([](const std::string& dir) -> std::string {
        if (dir.empty()) return "the folder name is empty";
        std::error_code ec;
        // The error_code overload does not throw; a filesystem exception would escape
        // ParseCommandLine, which catches only CLI11's. A folder that does not exist yet is
        // accepted.
        const auto status = std::filesystem::status(dir, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
          return "'" + dir + "' exists and is not a folder";
        return {};
      });

  CLI::Option* framesOption =
      app.add_option_function<std::uint64_t>(
             "--frames", [this](const std::uint64_t& n) { frames = n; },
             "Run N frames, then pause the application (saving, as a player leaving would) and quit")
          ->type_name("N")
          ->check(CLI::PositiveNumber);

  CLI::Option* secondsOption =
      app.add_option_function<double>(
             "--seconds", [this](const double& s) { seconds = s; },
             "Run S seconds of simulated time instead of a number of frames, then pause and quit")
          ->type_name("S")
          ->check([](const std::string& text) -> std::string {
            double value = 0.0;
            // The isfinite test is what stops "nan", since both range comparisons are false for
            // it.
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0.0 ||
                value > kMaxSeconds)
              return "expected a number of seconds above 0 and at most 1e9, got '" + text + "'";
            return {};
          });
  // Giving both options is a parse error, so at most one run length is ever set.
  framesOption->excludes(secondsOption);

  app.add_option_function<std::uint64_t>(
         "--seed", [this](const std::uint64_t& n) { seed = n; }, "Seed of the random streams (replays a run)")
      ->type_name("N")
      ->check([](const std::string& text) -> std::string {
        // The number reader would take "-1" as the largest seed; a seed is written in digits.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
          return "expected a whole number from 0 to 18446744073709551615, got '" + text + "'";
        return {};
      });

  // Matching is case-sensitive: "en" passes, "EN" is refused.
  app.add_option("--lang", lang, "Language of the texts")
      ->type_name("zh|en")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kLanguages), std::end(kLanguages))));

  app.add_option_function<int>(
         "--level", [this](const int& n) { level = n; }, "Start in level N (1 is the first age)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err) {
  // The two help types derive from ParseError, so they must be caught first; otherwise --help
  // would be reported as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& error) {
    err << app.get_name() << ": " << error.what() << "\nRun with --help for more information.\n";
    return AppOptions::kUsageError;
  }
  return std::nullopt;
}

}  // namespace engine

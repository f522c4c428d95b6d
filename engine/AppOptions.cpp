/*
 * Registers command-line options on a CLI::App and turns the outcome of parsing into "go on" or an
 * exit status. AddTo only installs callbacks and checks; the AppOptions fields are filled later,
 * while ParseCommandLine runs app.parse, so AddTo has to come first. Numbers arrive as text and go
 * through strict parsers, whose refusals are thrown as CLI11 errors for ParseCommandLine to catch
 * and print.
 */
#include "engine/AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace engine {

namespace {

// Longest simulated run accepted: far beyond any test, and small enough that its frame count
// can never overflow.
constexpr double kMaxSeconds = 1e9;
constexpr std::uint64_t kMaxWhole = std::numeric_limits<std::uint64_t>::max();

// A whole number written in decimal digits and nothing else (no sign, no base prefix such as
// "0x", no spaces), from `min` to `max`; nullopt for anything else, a value past 64 bits included.
std::optional<std::uint64_t> ParseWhole(const std::string& text, std::uint64_t min, std::uint64_t max) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports 18446744073709551616 (2^64) as out of range, so a value too large is
  // refused rather than wrapped.
  if (error != std::errc{} || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
  return value;
}

// A number of seconds in decimal notation ("2.5", "90", "1e3"), above 0 and at most kMaxSeconds.
std::optional<double> ParseSeconds(const std::string& text) {
  // The character filter keeps out "inf" and "nan", which from_chars would accept.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // The end check refuses text that is a number only at its start: "2.5.1" stops after "2.5". A
  // leading plus sign fails here too, since from_chars does not take one.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value <= 0.0 || value > kMaxSeconds) return std::nullopt;
  return value;
}

// The message of a refused value, naming what the option takes.
[[noreturn]] void Refuse(const std::string& option, const std::string& takes, const std::string& text) {
  // ValidationError derives from CLI::ParseError, so a throw from an option callback ends up in
  // the last handler of ParseCommandLine.
  throw CLI::ValidationError(option + " must be " + takes + ", got '" + text + "'");
}

// Used for both the help text and the refusal, so the two state the same limits.
std::string WholeRange(std::uint64_t min, std::uint64_t max) {
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// An option taking a whole number from `min` to `max`, stored by `store`.
template <class Store>
CLI::Option* AddWhole(CLI::App& app, const std::string& name, std::uint64_t min, std::uint64_t max,
                      const std::string& help, Store store) {
  // The option is read as a string so that ParseWhole alone decides what counts as a number. The
  // callback captures by value because it runs during the parse, after AddWhole has returned.
  return app
      .add_option_function<std::string>(
          name,
          [name, min, max, store](const std::string& text) {
            const auto value = ParseWhole(text, min, max);
            if (!value) Refuse(name, WholeRange(min, max), text);
            store(*value);
          },
          help + ": " + WholeRange(min, max))
      ->type_name("N");
}

}  // namespace

void AppOptions::AddTo(CLI::App& app) {
  app.add_option_function<std::string>(
         "--data-dir", [this](const std::string& dir) { dataDir = dir; },
         "Folder for saves, preferences and service logs (default: $XDG_DATA_HOME/ageforge)")
      ->type_name("DIR")
      ->check([](const std::string& dir) -> std::string {
        // In a CLI11 check a returned text is the error message and an empty string means the
        // value is accepted.
        if (dir.empty()) return "the folder name is empty";
        std::error_code ec;
        const auto status = std::filesystem::status(dir, ec);
        // Only something that exists and is not a folder is refused; a missing folder passes.
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
          return "'" + dir + "' exists and is not a folder";
        return {};
      });

  CLI::Option* framesOption =
      AddWhole(app, "--frames", 1, kMaxWhole,
               "Run N frames, then pause the application (saving, as a player leaving would) and quit",
               [this](std::uint64_t n) { frames = n; });

  CLI::Option* secondsOption =
      app.add_option_function<std::string>(
             "--seconds",
             [this](const std::string& text) {
               const auto value = ParseSeconds(text);
               // The limit is spelled out here and in the help below, so both must change together
               // with kMaxSeconds.
               if (!value) Refuse("--seconds", "a decimal number of seconds above 0 and at most 1000000000", text);
               seconds = *value;
             },
             "Run S seconds of simulated time instead of a number of frames, then pause and quit: a decimal "
             "number above 0 and at most 1000000000")
          ->type_name("S");
  // Giving both options makes the parse fail, whichever comes first.
  framesOption->excludes(secondsOption);

  // Seed 0 is a valid choice; the optional keeps it distinct from no seed given.
  AddWhole(app, "--seed", 0, kMaxWhole, "Seed of the random streams, to replay a run",
           [this](std::uint64_t n) { seed = n; });

  // The accepted values come from kLanguages, but the "zh|en" shown in the help is written
  // separately and must be kept in step.
  app.add_option("--lang", lang, "Language of the texts")
      ->type_name("zh|en")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kLanguages), std::end(kLanguages))));

  // The upper limit makes the cast to int lossless: 2147483647 is stored, 2147483648 is refused
  // before the cast.
  AddWhole(app, "--level", 1, static_cast<std::uint64_t>(std::numeric_limits<int>::max()),
           "Start in level N, 1 being the first age", [this](std::uint64_t n) { level = static_cast<int>(n); });
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err) {
  // Both help requests are also ParseErrors, so their handlers must stand before the general one;
  // otherwise asking for help would print an error and return kUsageError.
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

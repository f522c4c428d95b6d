/*
 * Gathers what a bot run did into one record per age, and turns these records into pace
 * judgements, a Markdown table and JSON. BeginAge closes the age before it and opens the next, and
 * callers add to the open one through Current. A regrowth wait is kept apart as a start time and
 * is added to the age only when it closes. From construction to destruction the object also stands
 * in as the log's sink, so logged errors and warnings land in the same report. EndAge has to run
 * before the output is written, or the last age shows no duration.
 */
#include "app/sim/bot/BotReport.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "engine/Files.h"

namespace {

// Minutes with one decimal, as the pace is read and written.
std::string Minutes(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds / 60.0);
  return text;
}

std::string WholeSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", seconds);
  return text;
}

}  // namespace

BotReport::BotReport() {
  // The sink captures `this`, which is why the report can't be copied and has to stay at one
  // address while it is installed.
  previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Error) {
      // Only the first error keeps its text; later ones just raise the count.
      if (errors_++ == 0) firstError_ = std::string(message);
      // A clone handed back to its pool twice is a rule of its own, not only a logged error.
      if (message.find("returned twice") != std::string_view::npos) AddViolation(frame_, std::string(message));
    } else if (level == engine::LogLevel::Warning) {
      ++warnings_;
    }
    if (previous_)
      previous_(level, message);
    else
      engine::Log::ToStderr(level, message);
  });
}

// Puts back the sink found at construction, so reports alive at the same time must be destroyed in
// reverse order.
BotReport::~BotReport() { engine::Log::SetSink(std::move(previous_)); }

void BotReport::BeginAge(int level, double now) {
  FinishAge(now);
  Age age;
  age.level = level;
  age.startedAt = now;
  // Read before the push: the first record of a run may start in the middle of an age, so only
  // later ones count as arrivals.
  age.fromArrival = !ages_.empty();
  ages_.push_back(age);
}

void BotReport::FinishAge(double now) {
  // The duration must be set before the flag, because EndAge leaves a finished age's seconds
  // alone.
  EndAge(now);
  if (!ages_.empty()) ages_.back().finished = true;
}

void BotReport::EndAge(double now) {
  // Closes an open wait first, so its time goes to the age that is ending and not to the next.
  EndRegrowthWait(now);
  if (!ages_.empty() && !ages_.back().finished) ages_.back().seconds = now - ages_.back().startedAt;
}

void BotReport::BeginRegrowthWait(double now) {
  // A second call during an open wait keeps the earlier start, so calling this on every idle frame
  // is harmless.
  if (waitStart_ < 0.0) waitStart_ = now;
}

void BotReport::EndRegrowthWait(double now) {
  if (waitStart_ < 0.0) return;
  const double wait = now - waitStart_;
  waitStart_ = -1.0;
  Age& age = Current();
  // Waits of 12 and 20 seconds give a longest of 20 and a total of 32.
  age.longestRegrowthWait = std::max(age.longestRegrowthWait, wait);
  age.regrowthWaitTotal += wait;
}

// What is written to the scratch record before the first age appears in no output, since the
// table, the JSON and the pace check read only `ages_`.
BotReport::Age& BotReport::Current() { return ages_.empty() ? scratch_ : ages_.back(); }

void BotReport::AddViolation(std::uint64_t frame, std::string text) {
  ++violationCount_;
  // After 25 violations the list holds the first 20, while the count says 25.
  if (violations_.size() < kKeptViolations) violations_.push_back({frame, std::move(text)});
}

std::vector<std::string> BotReport::PaceProblems() const {
  std::vector<std::string> problems;
  const Age* before = nullptr;
  for (const Age& age : ages_) {
    if (age.level < 1 || !age.PlayedWhole()) {
      // An opening scene or a partly played age breaks the chain, so the next age isn't compared
      // with a duration that means nothing.
      before = nullptr;
      continue;
    }
    const std::string name = "age " + std::to_string(age.level);
    if (age.seconds < kShortestAge)
      problems.push_back(name + " lasts " + Minutes(age.seconds) + " minutes, shorter than " + Minutes(kShortestAge));
    if (age.seconds > kLongestAge)
      problems.push_back(name + " lasts " + Minutes(age.seconds) + " minutes, longer than " + Minutes(kLongestAge));
    // After an age of 720 seconds the next may last 660; at 650 it is reported. This is separate
    // from the absolute bounds above, so one age can give several problems.
    if (before && age.seconds < before->seconds - kAllowedShortening)
      problems.push_back(name + " lasts " + Minutes(age.seconds) + " minutes, more than " + Minutes(kAllowedShortening) +
                         " minutes shorter than age " + std::to_string(before->level) + " (" + Minutes(before->seconds) + ")");
    if (age.longestRegrowthWait > kLongestIdleWait)
      problems.push_back(name + ": the bot stood " + WholeSeconds(age.longestRegrowthWait) +
                         " s waiting for a node to grow back, longer than " + WholeSeconds(kLongestIdleWait) + " s");
    before = &age;
  }
  return problems;
}

void BotReport::WritePaceTable(std::ostream& out) const {
  out << "| age | minutes of play | deaths | evolutions | longest wait for a regrowth (s) | deposits | keys | workers | "
         "farms |\n"
      << "|---|---|---|---|---|---|---|---|---|\n";
  for (const Age& age : ages_) {
    std::string name = age.level == 0 ? "opening scene" : std::to_string(age.level);
    // The first record with a level above 0 gets this mark, as the run didn't see that age arrive;
    // the opening scene never does.
    if (age.level > 0 && !age.fromArrival) name += " (from a save)";
    if (age.level > 0 && !age.finished) name += " (unfinished)";
    out << "| " << name << " | " << Minutes(age.seconds) << " | " << age.deaths << " | " << age.evolutions << " | "
        << WholeSeconds(age.longestRegrowthWait) << " | " << age.deposits << " | " << age.keys << " | " << age.workers
        << " | " << age.farms << " |\n";
  }
}

nlohmann::json BotReport::ToJson(bool completed, int finalLevel, double simulatedSeconds, double wallSeconds,
                                 std::uint64_t seed) const {
  nlohmann::json ages = nlohmann::json::array();
  for (const Age& age : ages_)
    ages.push_back({{"level", age.level},
                    {"seconds", age.seconds},
                    {"deaths", age.deaths},
                    {"evolutions", age.evolutions},
                    {"deposits", age.deposits},
                    {"keys", age.keys},
                    {"workers", age.workers},
                    {"farms", age.farms},
                    {"longestRegrowthWait", age.longestRegrowthWait},
                    {"regrowthWaitTotal", age.regrowthWaitTotal},
                    {"playedWhole", age.PlayedWhole()}});
  nlohmann::json violations = nlohmann::json::array();
  for (const Violation& v : violations_) violations.push_back({{"frame", v.frame}, {"text", v.text}});
  // The pace problems are worked out afresh here from the ages, and `violationCount` can be larger
  // than the length of the `violations` list beside it.
  return {{"completed", completed},
          {"finalLevel", finalLevel},
          {"simulatedSeconds", simulatedSeconds},
          {"wallSeconds", wallSeconds},
          {"seed", seed},
          {"ages", ages},
          {"invariants", {{"framesChecked", framesChecked_}, {"violationCount", violationCount_}, {"violations", violations}}},
          {"paceProblems", PaceProblems()},
          {"log", {{"errors", errors_}, {"warnings", warnings_}, {"firstError", firstError_}}}};
}

bool BotReport::Write(const std::filesystem::path& path, const nlohmann::json& report, std::string& error) {
  const engine::FileResult written = engine::Files::ReplaceAtomically(path, report.dump(2) + "\n");
  // `error` is left untouched on success, so callers must go by the returned flag.
  if (!written) error = written.message;
  return written.ok;
}

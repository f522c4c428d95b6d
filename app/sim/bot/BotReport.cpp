#include "app/sim/bot/BotReport.h"

#include "engine/Files.h"

BotReport::BotReport() {
  previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Error) {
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

BotReport::~BotReport() { engine::Log::SetSink(std::move(previous_)); }

void BotReport::BeginAge(int level, double now) {
  EndAge(now);
  Age age;
  age.level = level;
  age.startedAt = now;
  ages_.push_back(age);
}

void BotReport::EndAge(double now) {
  if (!ages_.empty()) ages_.back().seconds = now - ages_.back().startedAt;
}

BotReport::Age& BotReport::Current() { return ages_.empty() ? scratch_ : ages_.back(); }

void BotReport::AddViolation(std::uint64_t frame, std::string text) {
  ++violationCount_;
  if (violations_.size() < kKeptViolations) violations_.push_back({frame, std::move(text)});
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
                    {"longestRegrowthWait", age.longestRegrowthWait}});
  nlohmann::json violations = nlohmann::json::array();
  for (const Violation& v : violations_) violations.push_back({{"frame", v.frame}, {"text", v.text}});
  return {{"completed", completed},
          {"finalLevel", finalLevel},
          {"simulatedSeconds", simulatedSeconds},
          {"wallSeconds", wallSeconds},
          {"seed", seed},
          {"ages", ages},
          {"invariants", {{"framesChecked", framesChecked_}, {"violationCount", violationCount_}, {"violations", violations}}},
          {"log", {{"errors", errors_}, {"warnings", warnings_}, {"firstError", firstError_}}}};
}

bool BotReport::Write(const std::filesystem::path& path, const nlohmann::json& report, std::string& error) {
  const engine::FileResult written = engine::Files::ReplaceAtomically(path, report.dump(2) + "\n");
  if (!written) error = written.message;
  return written.ok;
}

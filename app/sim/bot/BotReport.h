#pragma once
// What a bot run did, age by age, and the rules the game broke while it played: written as JSON
// for the run's caller (--report FILE) and summed up in a line for the terminal. While alive it
// counts the log's errors and warnings (passing every message on to the sink it replaced).
//
// It also judges the pace the content sets: every age the bot played from its arrival to its
// portal lasts between kShortestAge and kLongestAge, is no shorter than the age before it less
// kAllowedShortening, and never has the bot standing idle longer than kLongestIdleWait for a
// node to grow back (a player would be bored there).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

class BotReport {
 public:
  struct Age {
    int level = 0;
    double startedAt = 0.0;
    double seconds = 0.0;
    int deaths = 0;
    int evolutions = 0;
    int deposits = 0;
    int keys = 0;
    int workers = 0;
    int farms = 0;
    /// The longest the bot stood waiting for a node to grow back, in seconds.
    double longestRegrowthWait = 0.0;
    /// All the time it stood waiting for nodes to grow back, in seconds.
    double regrowthWaitTotal = 0.0;
    /// The age began with its arrival in this run (not from a save in its middle).
    bool fromArrival = false;
    /// The age ended through its portal in this run.
    bool finished = false;
    /// Played from its arrival to its portal: the ages whose pace counts.
    bool PlayedWhole() const { return fromArrival && finished; }
  };
  struct Violation {
    std::uint64_t frame = 0;
    std::string text;
  };
  static constexpr std::size_t kKeptViolations = 20;
  static constexpr double kShortestAge = 8.0 * 60.0;
  static constexpr double kLongestAge = 16.0 * 60.0;
  static constexpr double kAllowedShortening = 60.0;
  static constexpr double kLongestIdleWait = 30.0;

  BotReport();
  ~BotReport();
  BotReport(const BotReport&) = delete;
  BotReport& operator=(const BotReport&) = delete;

  /// A new age began at `now` simulated seconds: the previous one was finished there.
  void BeginAge(int level, double now);
  /// The age being played was finished at `now` (its portal used).
  void FinishAge(double now);
  /// The run stops at `now`: the age being played ends there, finished or not.
  void EndAge(double now);
  /// The bot stands idle from `now`, waiting for a node to grow back.
  void BeginRegrowthWait(double now);
  /// The wait begun last, if any, is over at `now`; it counts for the age it began in.
  void EndRegrowthWait(double now);
  /// The age being played; a scratch record before the first.
  Age& Current();
  const std::vector<Age>& Ages() const { return ages_; }

  /// One frame's invariants were checked.
  void FrameChecked() { ++framesChecked_; }
  std::uint64_t FramesChecked() const { return framesChecked_; }
  /// A broken rule seen at `frame`; the first few are kept with their text, all are counted.
  void AddViolation(std::uint64_t frame, std::string text);
  std::uint64_t ViolationCount() const { return violationCount_; }
  const std::vector<Violation>& Violations() const { return violations_; }
  /// The frame the next violation belongs to (the log's own are dated with it).
  void SetFrame(std::uint64_t frame) { frame_ = frame; }

  int Errors() const { return errors_; }
  int Warnings() const { return warnings_; }
  const std::string& FirstError() const { return firstError_; }

  /// Each way the ages played whole break the pace rule, in words ("age 2 lasts 16.5 minutes,
  /// longer than 16"); empty when the pace holds.
  std::vector<std::string> PaceProblems() const;
  /// The ages as a Markdown table: minutes, deaths, evolutions, longest wait for a regrowth, and
  /// what the bot built and earned.
  void WritePaceTable(std::ostream& out) const;

  /// The whole report.
  nlohmann::json ToJson(bool completed, int finalLevel, double simulatedSeconds, double wallSeconds,
                        std::uint64_t seed) const;
  /// Writes `report` to `path` (through a temporary, replaced at once); false with the reason.
  static bool Write(const std::filesystem::path& path, const nlohmann::json& report, std::string& error);

 private:
  std::vector<Age> ages_;
  Age scratch_;
  /// When the open regrowth wait began; negative when none is open.
  double waitStart_ = -1.0;
  std::uint64_t framesChecked_ = 0;
  std::uint64_t violationCount_ = 0;
  std::vector<Violation> violations_;
  std::uint64_t frame_ = 0;
  int errors_ = 0;
  int warnings_ = 0;
  std::string firstError_;
  engine::Log::Sink previous_;
};

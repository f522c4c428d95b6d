/*
 * Puts a bot into a scene, gathers what it does and turns that into a summary and an exit status.
 * The command line fills the options, and the constructor creates the bot and points it at the
 * report owned here, so the bot and the rule checks write to the same one. The caller steps the
 * scene, calls AfterFrame after each frame and polls Done, then calls Finish to close the last age
 * and print.
 */
#include "app/sim/bot/BotRun.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "app/sim/bot/PlayerBot.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

CLI::Option* BotOptions::AddTo(CLI::App& app) {
  CLI::Option* bot = app.add_flag("--bot", enabled,
                                  "A bot plays the game through the stick, from whatever the data folder holds, and "
                                  "exits 1 if it gets stuck or the game breaks a rule");
  // Needing the flag makes --until-level without --bot a parse error instead of a silently ignored
  // value.
  app.add_option("--until-level", untilLevel, "With --bot: stop once level N has loaded (default: play all five ages)")
      ->check(CLI::Range(1, 6))
      ->needs(bot);
  app.add_option("--report", report, "With --bot: write what the run did to FILE as JSON")->needs(bot);
  return bot;
}

BotRun::BotRun(engine::Scene& scene, const BotOptions& options) : scene_(scene), options_(options) {
  PlayerBot& bot = scene.CreateObject("Bot").AddComponent<PlayerBot>();
  bot.untilLevel = options.untilLevel;
  bot.report = &report_;
  bot_ = engine::Handle<PlayerBot>(&bot);
}

BotRun::~BotRun() {
  // The scene owns the bot, which may outlive this object; a null report makes it skip its
  // counting instead of writing through a dangling pointer.
  if (PlayerBot* bot = bot_.Get()) bot->report = nullptr;
}

void BotRun::AfterFrame(std::uint64_t frame) {
  report_.SetFrame(frame);
  invariants_.Check(frame, scene_.GetTime().UnscaledTotalTime(), report_);
}

bool BotRun::Done() const {
  const PlayerBot* bot = bot_.Get();
  // A bot that no longer exists counts as done, so the caller's loop still ends.
  return !bot || bot->Done();
}

int BotRun::Level() const {
  const PlayerBot* bot = bot_.Get();
  return bot ? bot->Level() : -1;
}

int BotRun::Finish(double simulatedSeconds, double wallSeconds, std::uint64_t seed, std::ostream& out) {
  const PlayerBot* bot = bot_.Get();
  const bool completed = bot && bot->Completed();
  const int level = bot ? bot->Level() : -1;
  // Closes the running age before the JSON and the summary read the ages.
  report_.EndAge(scene_.GetTime().UnscaledTotalTime());
  if (!options_.report.empty()) {
    std::string error;
    // A failed write is only printed; the exit status stays as it was.
    if (!BotReport::Write(options_.report, report_.ToJson(completed, level, simulatedSeconds, wallSeconds, seed), error))
      out << "bot: the report could not be written: " << error << "\n";
  }
  out << "bot: " << (completed ? "completed" : "did not complete") << " at level " << level << " after "
      << static_cast<long long>(simulatedSeconds) << " s simulated (" << wallSeconds << " s wall";
  // The game's throughput: how many times faster than real time the machine played it.
  if (wallSeconds > 0.0) out << ", " << static_cast<long long>(simulatedSeconds / wallSeconds) << "x real time";
  out << "); ";
  for (const BotReport::Age& age : report_.Ages())
    out << "level " << age.level << " " << static_cast<int>(age.seconds / 60.0) << " min " << age.deaths << " deaths "
        << age.evolutions << " evolutions; ";
  out << report_.ViolationCount() << " broken rules, " << report_.Errors() << " errors, " << report_.Warnings()
      << " warnings\n";
  report_.WritePaceTable(out);
  for (const std::string& problem : report_.PaceProblems()) out << "bot: pace: " << problem << "\n";
  if (bot && bot->Failed()) out << "bot: " << bot->Failure() << "\n";
  for (const BotReport::Violation& v : report_.Violations()) out << "bot: frame " << v.frame << ": " << v.text << "\n";
  if (report_.Errors() > 0) out << "bot: first error: " << report_.FirstError() << "\n";
  // A completed run with one logged error still returns 1.
  return completed && report_.ViolationCount() == 0 && report_.Errors() == 0 ? 0 : 1;
}

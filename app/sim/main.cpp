// ageforge-sim: the game with null render and audio backends on the desktop services (remote
// values and analytics files in the data folder), stepped at a fixed frame time as fast as the
// machine allows.
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <memory>

#include "app/sim/bot/BotRun.h"

#include "engine/AppOptions.h"
#include "engine/HeadlessRunner.h"
#include "engine/NumberCulture.h"
#include "engine/QuitSignals.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/world/LevelManager.h"

namespace {

// Without --frames or --seconds the sim plays this long.
constexpr double kDefaultSeconds = 10.0;

}  // namespace

int main(int argc, char** argv) {
  // Before anything else: a signal during the boot still ends in a save.
  engine::QuitSignals::Install();
  engine::UseInvariantNumberCulture();
  CLI::App app{"ageforge-sim: runs ageforge headless at a fixed step, as fast as the machine allows "
               "(10 simulated seconds unless --frames or --seconds says otherwise)",
               "ageforge-sim"};
  engine::AppOptions options;
  options.AddTo(app);
  BotOptions botOptions;
  botOptions.AddTo(app);
  if (const auto status = engine::ParseCommandLine(app, argc, argv, std::cout, std::cerr)) return *status;

  // The device clock starts at the real time and then moves only with the simulated frames.
  auto clock = std::make_shared<engine::ManualClock>(engine::SystemClock().NowTicks());
  GameHost::Options hostOptions;
  hostOptions.dataDir = options.dataDir;
  hostOptions.seed = options.seed.value_or(1);
  hostOptions.level = options.level;
  hostOptions.lang = options.lang;
  std::vector<std::string> errors;
  auto host = GameHost::Create(hostOptions, GameHost::DesktopServices, clock, errors);
  if (!host) {
    for (const std::string& error : errors) std::cerr << "ageforge-sim: " << error << "\n";
    // A level that is not authored is a bad value; anything else (content, data folder) stops the game.
    return errors.size() == 1 && errors.front().rfind("--", 0) == 0 ? engine::AppOptions::kUsageError : 1;
  }

  engine::HeadlessRunner runner(host->GetScene(), clock);
  // A bot run lasts until the bot is done, unless a frame or time bound says otherwise.
  std::unique_ptr<BotRun> bot;
  if (botOptions.enabled) bot = std::make_unique<BotRun>(host->GetScene(), botOptions);
  const double defaultSeconds = bot ? BotRun::kLongestRun : kDefaultSeconds;
  const std::uint64_t frames =
      options.frames ? *options.frames : engine::HeadlessRunner::FramesFor(options.seconds.value_or(defaultSeconds));
  const auto wallStart = std::chrono::steady_clock::now();
  // A signal is a player leaving: the frame in progress ends, then the game saves and quits.
  runner.Run(frames, [&] {
    if (bot) bot->AfterFrame(runner.FramesRun());
    return engine::QuitSignals::Received() != 0 || (bot && bot->Done());
  });
  if (const int signal = engine::QuitSignals::Received())
    std::cout << "ageforge-sim: " << engine::QuitSignals::Name(signal) << " received; saving and quitting\n";
  runner.Quit();

  std::cout << "ageforge-sim: " << runner.FramesRun() << " frames, " << runner.SecondsRun() << " s simulated; ";
  const GameData& data = GameDataExtensions::Data();
  const int level = LevelManager::CurrentLevelIndex();
  const LevelVisualData* age = nullptr;
  if (LevelManager::CinematicLevel) {
    std::cout << "opening cinematic";
    age = &data.saberLevelData.visualData;
  } else {
    std::cout << "level " << level;
    if (level >= 1 && static_cast<std::size_t>(level) <= data.levels.size()) age = &data.levels[level - 1].visualData;
  }
  // The age's name as the player reads it on the age sign, in the language of the texts.
  if (age) std::cout << " (" << LocalizationLanguage::THIS().GetText(age->ageName) << ")";
  std::cout << "; texts in " << (LocalizationLanguage::THIS().IsChinese() ? "zh" : "en") << "; data folder "
            << host->Folder().Root().string();
  // Progress that did not reach the disk is a failed run, whatever else went well.
  if (const std::string failure = host->UnsavedProgress(); !failure.empty()) {
    std::cout << "; the save failed: " << failure << "\n";
    return 1;
  }
  std::cout << "\n";
  if (bot) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return bot->Finish(runner.SecondsRun(), wall, hostOptions.seed, std::cout);
  }
  return 0;
}

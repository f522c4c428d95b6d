// ageforge-sim: the game with null backends, stepped at a fixed frame time as fast as the
// machine allows.
#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/AppOptions.h"
#include "engine/HeadlessRunner.h"
#include "engine/Scene.h"

int main(int argc, char** argv) {
  CLI::App app{"ageforge-sim: runs ageforge headless at a fixed step, as fast as the machine allows",
               "ageforge-sim"};
  engine::AppOptions options;
  options.AddTo(app);
  if (const auto status = engine::ParseCommandLine(app, argc, argv, std::cout, std::cerr)) return *status;

  auto clock = std::make_shared<engine::ManualClock>(engine::SystemClock().NowTicks());
  engine::Scene scene(options.seed.value_or(1), clock);
  engine::HeadlessRunner runner(scene, clock);
  const std::uint64_t frames =
      options.frames ? *options.frames : (options.seconds ? engine::HeadlessRunner::FramesFor(*options.seconds) : 600);
  runner.Run(frames);
  runner.Quit();
  std::cout << "ageforge-sim: " << runner.FramesRun() << " frames, " << runner.SecondsRun() << " s simulated\n";
  return 0;
}

// ageforge: the game in a desktop window.
#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/AppOptions.h"

int main(int argc, char** argv) {
  CLI::App app{"ageforge: an action-idle game through the ages", "ageforge"};
  engine::AppOptions options;
  options.AddTo(app);
  if (const auto status = engine::ParseCommandLine(app, argc, argv, std::cout, std::cerr)) return *status;
  std::cout << "ageforge: the window is not available in this build yet; use ageforge-sim to run the game headless\n";
  return 0;
}

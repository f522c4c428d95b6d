// Checks the authored content before it ships: loads the tables through the game's own loader
// (which rejects unknown keys, wrong kinds, unresolved indices and pool names, numbers out of
// their range, and house rows that do not chain), then reads every other file the game reads
// with the game's own readers (models, sprites, sounds, particles, motions, language files) and
// refuses whatever they would log as a warning or an error; the language files must give every
// key the content and the code (game/ui/TextKeys.h) use a text in both languages. Exits 1 and
// lists every problem otherwise.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "game/foundation/ContentFilesCheck.h"
#include "game/foundation/GameData.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  CLI::App app{"Checks the authored game content: tables, worlds, save templates, models, sprites, sounds, "
               "particles, motions and language files."};
  std::string contentDir = GameData::DefaultContentDir().string();
  app.add_option("--content", contentDir, "Content folder to check")->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  const fs::path dir(contentDir);
  GameDataLoad load = GameData::LoadFrom(dir);
  std::vector<std::string> errors = load.errors;
  const std::vector<std::string> files = CheckContentFiles(load.data.get(), dir);
  errors.insert(errors.end(), files.begin(), files.end());

  if (!errors.empty()) {
    for (const auto& error : errors) std::cerr << "error: " << error << "\n";
    std::cerr << "content-check: " << errors.size() << " problem(s) in " << dir.string() << "\n";
    return 1;
  }
  std::cout << "content-check: " << dir.string() << " is sound (" << load.data->levels.size() << " levels, "
            << load.data->toolDatabase.datas.size() << " tools)\n";
  return 0;
}

// Checks the authored content before it ships: loads it through the game's own loader (which
// rejects unknown keys, wrong kinds, unresolved indices and pool names, and house rows that do
// not chain), then checks that every localisation key the data uses, and every key the code
// names (game/ui/TextKeys.h), has a text in both language files and that the two files hold the
// same keys. Exits 1 and lists every problem otherwise.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "game/foundation/GameData.h"
#include "game/foundation/GameDataCheck.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  CLI::App app{"Checks the authored game content: tables, worlds, save templates and language files."};
  std::string contentDir = GameData::DefaultContentDir().string();
  app.add_option("--content", contentDir, "Content folder to check")->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  const fs::path dir(contentDir);
  GameDataLoad load = GameData::LoadFrom(dir);
  std::vector<std::string> errors = load.errors;
  std::vector<std::string> notes;
  if (load.data) {
    const auto texts = CheckLocalizationFiles(*load.data, dir, notes);
    errors.insert(errors.end(), texts.begin(), texts.end());
  }

  for (const auto& note : notes) std::cout << "note: " << note << "\n";
  if (!errors.empty()) {
    for (const auto& error : errors) std::cerr << "error: " << error << "\n";
    std::cerr << "content-check: " << errors.size() << " problem(s) in " << dir.string() << "\n";
    return 1;
  }
  std::cout << "content-check: " << dir.string() << " is sound (" << load.data->levels.size() << " levels, "
            << load.data->toolDatabase.datas.size() << " tools)\n";
  return 0;
}

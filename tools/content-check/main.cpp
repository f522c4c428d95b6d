// Checks the authored content before it ships: loads it through the game's own loader (which
// rejects unknown keys, wrong kinds, unresolved indices and pool names, and house rows that do
// not chain), then checks that every localisation key the data uses has a text in both language
// files and that the two files hold the same keys. Exits 1 and lists every problem otherwise.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "game/foundation/GameData.h"
#include "game/foundation/GameDataCheck.h"

namespace fs = std::filesystem;

namespace {

// The keys of one language file: {"language": {"key": "text", ...}} (or the flat object).
bool ReadLanguage(const fs::path& path, const std::string& shown, std::map<std::string, std::string>& out,
                  std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(shown + ": cannot be opened");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    errors.push_back(shown + ": not valid JSON: " + e.what());
    return false;
  }
  const nlohmann::json* table = &root;
  std::string prefix;
  if (root.is_object() && root.contains("language")) {
    table = &root["language"];
    prefix = "language.";
  }
  if (!table->is_object()) {
    errors.push_back(shown + ": " + (prefix.empty() ? std::string("expected an object") : "language: expected an object"));
    return false;
  }
  for (auto it = table->begin(); it != table->end(); ++it) {
    if (!it.value().is_string()) {
      errors.push_back(shown + ": " + prefix + it.key() + ": expected a text");
      continue;
    }
    out[it.key()] = it.value().get<std::string>();
  }
  return true;
}

// Keys authored with their texts but not yet folded into the language files.
std::set<std::string> ReadPending(const fs::path& path, std::vector<std::string>& errors) {
  std::set<std::string> keys;
  std::ifstream in(path, std::ios::binary);
  if (!in) return keys;
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const nlohmann::json root = nlohmann::json::parse(text.str());
    for (auto it = root.begin(); it != root.end(); ++it) {
      const auto& v = it.value();
      if (v.is_object() && v.contains("zh") && v.contains("en") && v["zh"].is_string() && v["en"].is_string()) {
        keys.insert(it.key());
      } else {
        errors.push_back("localization/pending-keys.json: " + it.key() + ": expected {\"zh\": text, \"en\": text}");
      }
    }
  } catch (const nlohmann::json::exception& e) {
    errors.push_back(std::string("localization/pending-keys.json: not valid JSON: ") + e.what());
  }
  return keys;
}

void CheckLocalization(const GameData& data, const fs::path& dir, std::vector<std::string>& errors,
                       std::vector<std::string>& notes) {
  const fs::path zhPath = dir / "localization" / "zh.json";
  const fs::path enPath = dir / "localization" / "en.json";
  if (!fs::exists(zhPath) && !fs::exists(enPath)) {
    notes.push_back("no language files yet; localisation keys not checked");
    return;
  }
  std::map<std::string, std::string> zh, en;
  const bool zhOk = ReadLanguage(zhPath, "localization/zh.json", zh, errors);
  const bool enOk = ReadLanguage(enPath, "localization/en.json", en, errors);
  if (!zhOk || !enOk) return;
  for (const auto& [key, text] : zh) {
    if (!en.contains(key)) errors.push_back("localization/zh.json: language." + key + ": no English text for this key");
  }
  for (const auto& [key, text] : en) {
    if (!zh.contains(key)) errors.push_back("localization/en.json: language." + key + ": no Chinese text for this key");
  }
  const std::set<std::string> pending = ReadPending(dir / "localization" / "pending-keys.json", errors);
  std::set<std::string> reported;
  int waiting = 0;
  for (const auto& use : CollectLocalizationKeys(data)) {
    const bool inZh = zh.contains(use.key);
    const bool inEn = en.contains(use.key);
    if (inZh && inEn) continue;
    if (!reported.insert(use.key).second) continue;
    if (pending.contains(use.key)) {
      ++waiting;
      continue;
    }
    const char* missing = !inZh && !inEn ? "either language file" : (!inZh ? "zh.json" : "en.json");
    errors.push_back(use.file + ": " + use.path + ": localisation key '" + use.key + "' is missing from " + missing);
  }
  if (waiting > 0) {
    notes.push_back(std::to_string(waiting) + " localisation keys have their texts only in localization/pending-keys.json");
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Checks the authored game content: tables, worlds, save templates and language files."};
  std::string contentDir = GameData::DefaultContentDir().string();
  app.add_option("--content", contentDir, "Content folder to check")->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  const fs::path dir(contentDir);
  GameDataLoad load = GameData::LoadFrom(dir);
  std::vector<std::string> errors = load.errors;
  std::vector<std::string> notes;
  if (load.data) CheckLocalization(*load.data, dir, errors, notes);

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

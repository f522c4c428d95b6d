#pragma once
#include <filesystem>
#include <string>
#include <vector>

class GameData;

/// Checks that loaded game data is whole: every table covers each key that the tables, the
/// worlds and the save templates use, every named pool exists, and the house rows chain (each
/// age starts with the tool the previous age ends with). Returns one
/// "<file>: <key path>: <what is wrong>" per problem; empty when the data is sound.
std::vector<std::string> CheckGameData(const GameData& data);

// A localisation key the content uses, and where.
struct LocalizationKeyUse {
  std::string key;
  std::string file;
  std::string path;
};

/// Every localisation key the loaded data names (age names, room names, message keys, tool
/// names, collectable labels) plus the era words the age signs use.
std::vector<LocalizationKeyUse> CollectLocalizationKeys(const GameData& data);

/// Checks the language files `localization/zh.json` and `localization/en.json` under
/// `contentDir` against `data`: both files hold the same keys, and each key the data uses has a
/// text in both. A key that has its texts in `localization/pending-keys.json` (waiting to be
/// folded into the language files) is noted in `notes` instead. Without either language file
/// nothing is checked (a note says so). Returns one error per problem.
std::vector<std::string> CheckLocalizationFiles(const GameData& data, const std::filesystem::path& contentDir,
                                                std::vector<std::string>& notes);

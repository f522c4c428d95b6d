#pragma once
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/Localization.h"
#include "game/ui/TextKeys.h"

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
/// names, collectable labels, the chest and sell formats, equipment item names).
std::vector<LocalizationKeyUse> CollectLocalizationKeys(const GameData& data);

/// Checks the language files `localization/zh.json` and `localization/en.json` under
/// `contentDir` against `data`: both are read with the game's own reader (a file missing or
/// broken is an error, as the game shows keys instead of texts then), both hold the same keys, and
/// each key the data uses, and each of `codeKeys` (the keys the code names itself,
/// TextKeys::kCodeKeys), has a text in both. Returns one error per problem.
std::vector<std::string> CheckLocalizationFiles(const GameData& data, const std::filesystem::path& contentDir,
                                                std::span<const std::string_view> codeKeys = TextKeys::kCodeKeys);

/// The language file at `path` read by the game's own reader, or none with the reason in
/// `errors`; `shown` names the file in messages.
std::optional<Localization> ReadLanguageFile(const std::filesystem::path& path, const std::string& shown,
                                             std::vector<std::string>& errors);

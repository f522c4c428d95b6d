#pragma once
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

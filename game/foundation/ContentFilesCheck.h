#pragma once
#include <filesystem>
#include <string>
#include <vector>

class GameData;

/// Reads every file of the content folder `contentDir` that the game reads besides its tables,
/// each through the reader the game itself uses: the model recipes (and the mesh of every model,
/// where a part naming an unknown model shows), the interface sprites, the sounds and music (and
/// every sound group has a sound to play), the particle entries and every effect's recipe, the
/// tools' motions and the two language files. Returns one line per problem: whatever those
/// readers refuse, and every warning or error they log while reading (what the game would log).
/// With `data` (the tables loaded from the same folder) the equipment items it holds are read as
/// the game reads them at start, and the language files are checked against the keys it uses
/// (CheckLocalizationFiles); without it the language files are only read. Empty when every file is sound.
std::vector<std::string> CheckContentFiles(const GameData* data, const std::filesystem::path& contentDir);

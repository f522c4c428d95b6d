/*
 * Builds the game's tuning data from a content folder and answers level lookups on it. LoadFrom
 * runs a GameDataLoader, which parses the manifest and passes each value, inline or from its own
 * file, to the matching reader. Problems are collected in one list instead of stopping at the
 * first, and the cross-table checks run when that list is empty. On the way the loader fills
 * `sources` and `authoredRecords`, which those checks use to name where a value came from. Init is
 * a separate step on the finished object.
 */
#include "game/foundation/GameData.h"

#include "engine/Files.h"
#include "game/foundation/GameDataCheck.h"
#include "game/foundation/Helper.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveRecords.h"

namespace fs = std::filesystem;

// The singleton points into this object, so this GameData must stay alive and at the same address
// for as long as the visual data is used.
void GameData::Init() { SSingleton<VisualData>::THIS = &gameVisualData; }

// Level numbers start at 1, so level 1 reads `levels[0]`; with three levels, level 5 reads
// `levels[2]`. The empty case is refused first because clamping has no row to fall back on.
const LevelData& GameData::GetLevel(int index) const {
  if (levels.empty()) throw std::out_of_range("GameData::GetLevel: no levels are authored");
  return Helper::At(levels, index - 1);
}

fs::path GameData::DefaultContentDir() { return fs::path(AGEFORGE_CONTENT_DIR); }

namespace {

// Reads GameData.json and the files it names. Each manifest value is either the value itself or
// the path of a JSON file (relative to the content folder) that holds it.
class GameDataLoader {
 public:
  GameDataLoader(fs::path dir, GameData& data)
      : dir_(std::move(dir)), shownDir_(dir_.filename().string()), data_(data) {
    // A folder given with a trailing slash, such as "content/", has an empty filename; its parent
    // path then supplies "content" for the messages.
    if (shownDir_.empty()) shownDir_ = dir_.parent_path().filename().string();
  }

  // Gives up early when the manifest itself can't be parsed; after that, a bad section adds its
  // errors and the remaining sections are still read.
  std::vector<std::string> Load() {
    nlohmann::json manifest;
    const std::string manifestName = Shown("GameData.json");
    if (!ParseFile(dir_ / "GameData.json", manifestName, manifest)) return errors_;
    DataReader reader(manifestName);
    const DataNode root(reader, &manifest, "");
    if (root.ExpectObject()) {
      // This list and the reads below must stay in step: a key that is read but not listed here is
      // reported as unknown.
      root.RejectUnknownKeys({"defaultSaveData", "unitRules", "levels", "gameVisualData", "toolDatabase",
                              "resourceDatabase", "pickableDatabase", "houseDatabase", "farmDatabase",
                              "barrackDatabase", "roomDatabase", "outpostDatabase", "effigyDatabase",
                              "enemyDatabase", "collectableDatabase", "creatureDatabase", "upgradableLimits",
                              "playerToolType2InteractionTypeDic", "enemyToolType2InteractionTypeDic",
                              "minionToolType2InteractionTypeDic", "fightStartSyncSettings",
                              "dispatchAnimationSettings", "deploySettings", "saberPlayerData",
                              "saberLevelData", "metaItemDatabase"});
      // Sections that hold saved records go through ReadRecord or ReadLevel, which also keep the
      // raw JSON for the later checks.
      Section(root, "defaultSaveData", true, [&](const DataNode& n) { ReadRecord(n, data_.defaultSaveData); });
      Section(root, "unitRules", true, [&](const DataNode& n) { ReadTable<UnitType>(n, data_.unitRules); });
      ReadLevels(root["levels"]);
      Section(root, "gameVisualData", true, [&](const DataNode& n) { Read(n, data_.gameVisualData); });
      Section(root, "toolDatabase", true, [&](const DataNode& n) { data_.toolDatabase.Load(n); });
      Section(root, "resourceDatabase", true, [&](const DataNode& n) { data_.resourceDatabase.Load(n); });
      Section(root, "pickableDatabase", true, [&](const DataNode& n) { data_.pickableDatabase.Load(n); });
      Section(root, "houseDatabase", true, [&](const DataNode& n) { data_.houseDatabase.Load(n); });
      Section(root, "farmDatabase", true, [&](const DataNode& n) { data_.farmDatabase.Load(n); });
      Section(root, "barrackDatabase", true, [&](const DataNode& n) { data_.barrackDatabase.Load(n); });
      Section(root, "roomDatabase", true, [&](const DataNode& n) { data_.roomDatabase.Load(n); });
      Section(root, "outpostDatabase", true, [&](const DataNode& n) { data_.outpostDatabase.Load(n); });
      Section(root, "effigyDatabase", true, [&](const DataNode& n) { data_.effigyDatabase.Load(n); });
      Section(root, "enemyDatabase", true, [&](const DataNode& n) { data_.enemyDatabase.Load(n); });
      Section(root, "collectableDatabase", true, [&](const DataNode& n) { data_.collectableDatabase.Load(n); });
      Section(root, "creatureDatabase", true, [&](const DataNode& n) { data_.creatureDatabase.Load(n); });
      Section(root, "upgradableLimits", false, [&](const DataNode& n) { Read(n, data_.upgradableLimits); });
      Section(root, "playerToolType2InteractionTypeDic", true,
              [&](const DataNode& n) { Read(n, data_.playerToolType2InteractionTypeDic); });
      Section(root, "enemyToolType2InteractionTypeDic", true,
              [&](const DataNode& n) { Read(n, data_.enemyToolType2InteractionTypeDic); });
      Section(root, "minionToolType2InteractionTypeDic", true,
              [&](const DataNode& n) { Read(n, data_.minionToolType2InteractionTypeDic); });
      Section(root, "fightStartSyncSettings", true, [&](const DataNode& n) { Read(n, data_.fightStartSyncSettings); });
      Section(root, "dispatchAnimationSettings", true,
              [&](const DataNode& n) { Read(n, data_.dispatchAnimationSettings); });
      Section(root, "deploySettings", true, [&](const DataNode& n) { Read(n, data_.deploySettings); });
      Section(root, "saberPlayerData", true, [&](const DataNode& n) { ReadRecord(n, data_.saberPlayerData); });
      Section(root, "saberLevelData", true, [&](const DataNode& n) { ReadLevel(n, data_.saberLevelData); });
      Section(root, "metaItemDatabase", false, [&](const DataNode& n) { Read(n, data_.metaItemDatabase); });
    }
    // The manifest's reader covers inline values, missing keys and bad references. Errors inside
    // referenced files were appended as those files were read, so they come earlier in the list.
    Append(reader);
    return errors_;
  }

 private:
  std::string Shown(const std::string& relative) const { return shownDir_ + "/" + relative; }

  void Append(const DataReader& reader) {
    errors_.insert(errors_.end(), reader.Errors().begin(), reader.Errors().end());
  }

  // Returns false with one error added when the file can't be read or isn't JSON; `out` is then
  // not to be used.
  bool ParseFile(const fs::path& path, const std::string& shown, nlohmann::json& out) {
    std::string reason;
    const auto text = engine::Files::ReadWhole(path, &reason);
    if (!text) {
      errors_.push_back(DataErrorMessage(shown, "", reason.empty() ? "cannot be opened" : "cannot be opened: " + reason));
      return false;
    }
    try {
      out = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
      errors_.push_back(DataErrorMessage(shown, "", std::string("not valid JSON: ") + e.what()));
      return false;
    }
    return true;
  }

  // A file reference must stay inside the content folder: it names a JSON file by a relative
  // path without "..", so content can never make the game read other files.
  bool ValidReference(const DataNode& node, const std::string& name) {
    // "data/ToolDatabase.json" passes, while an empty name, "/data/a.json", "../a.json" and
    // "data/a.txt" fail. The error is put on the node that holds the reference, since no file has
    // been opened yet.
    const fs::path p(name);
    bool ok = !p.empty() && p.is_relative() && p.extension() == ".json";
    for (const auto& part : p) ok = ok && part != "..";
    if (!ok) node.Fail("expected a relative path of a .json file inside the content folder, not '" + name + "'");
    return ok;
  }

  // Runs `read` on the value of `key`, or on the root of the file it names.
  template <class F>
  void Section(const DataNode& root, const std::string& key, bool required, F read) {
    ResolveAndRead(root[key], key, required, read);
  }

  // A string is taken as a file name, so no section may have a plain string as its own value. One
  // level is followed: a string at the root of the named file goes to `read` as it is.
  template <class F>
  void ResolveAndRead(const DataNode& node, const std::string& sourceKey, bool required, F read) {
    if (!node.Exists()) {
      if (required) node.Fail("missing");
      return;
    }
    if (!node.Value()->is_string()) {
      data_.sources[sourceKey] = node.Reader().File();
      read(node);
      return;
    }
    const std::string name = node.Value()->get<std::string>();
    if (!ValidReference(node, name)) return;
    const std::string shown = Shown(name);
    // Recorded under the manifest key, for example "levels[0]", which is the same text the checks
    // pass when they look up a file name.
    data_.sources[sourceKey] = shown;
    nlohmann::json value;
    if (!ParseFile(dir_ / name, shown, value)) return;
    // A separate reader makes the messages name this file and starts their key paths at its root.
    DataReader fileReader(shown);
    read(DataNode(fileReader, &value, ""));
    Append(fileReader);
  }

  template <class T>
  void ReadRecord(const DataNode& node, T& out) {
    Keep(node);
    Read(node, out);
  }

  // Copies the JSON by value, because the parsed document is a local of the caller and is gone
  // once loading ends.
  void Keep(const DataNode& node) {
    if (node.Exists()) data_.authoredRecords.push_back({node.Reader().File(), node.Path(), *node.Value()});
  }

  // Of a level's parts, these two are kept for the enumeration and pool checks; the rest is
  // covered by checks on the typed fields.
  void ReadLevel(const DataNode& node, LevelData& out) {
    Keep(node["worldShallowData"]);
    Keep(node["roomData"]);
    Read(node, out);
  }

  void ReadLevels(const DataNode& node) {
    if (!node.Exists()) {
      node.Fail("missing");
      return;
    }
    if (!node.ExpectArray()) return;
    // All entries are created before any is read, so a level that fails keeps a default entry and
    // the levels after it keep their index.
    data_.levels.assign(node.Value()->size(), LevelData{});
    for (std::size_t i = 0; i < data_.levels.size(); ++i) {
      ResolveAndRead(node.At(i), "levels[" + std::to_string(i) + "]", true,
                     [&](const DataNode& n) { ReadLevel(n, data_.levels[i]); });
    }
    if (data_.levels.empty()) node.Fail("at least one level is needed");
  }

  fs::path dir_;
  std::string shownDir_;
  GameData& data_;
  std::vector<std::string> errors_;
};

}  // namespace

// Checking waits for an error-free read, because half-filled tables would add follow-on errors
// such as missing rows. `data` is handed over when both stages report nothing; otherwise it is
// dropped and stays null in the result.
GameDataLoad GameData::LoadFrom(const fs::path& contentDir) {
  GameDataLoad result;
  RegisterSaveRecords();
  auto data = std::make_unique<GameData>();
  result.errors = GameDataLoader(contentDir, *data).Load();
  if (result.errors.empty()) result.errors = CheckGameData(*data);
  if (result.errors.empty()) result.data = std::move(data);
  return result;
}

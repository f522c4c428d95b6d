#include "game/foundation/SaveManagerBase.h"

#include <regex>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/serialization/Serializer.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/SavedRangeCheck.h"

namespace fs = std::filesystem;
using engine::Files;
using engine::Log;

namespace {
// Only a folder that holds nothing but save files is moved: the preference naming the old folder
// is read from disk, and a value pointing at some other folder must never carry it away.
bool LooksLikeSaveFolder(const fs::path& dir) {
  std::error_code ec;
  // The link test is separate because is_directory follows links and would accept one that points
  // at a directory.
  if (fs::is_symlink(dir, ec) || !fs::is_directory(dir, ec)) return false;
  // World2.json, Player.json.bak and .Player.json.tmp-12-3 match; Player.txt does not, nor does
  // World.json, since World needs at least one digit.
  static const std::regex kSaveFile(R"((Player|World\d+)\.json(\.bak|\.corrupt-[0-9TZ-]+)?|\.(Player|World\d+)\.json(\.bak)?\.tmp-[0-9-]+)");
  for (const std::string& name : Files::List(dir)) {
    // symlink_status does not follow links, so a link that merely bears a save file's name also
    // stops the move.
    if (!std::regex_match(name, kSaveFile) || !fs::is_regular_file(fs::symlink_status(dir / name, ec))) return false;
  }
  // An empty folder gets here too and counts as a save folder.
  return true;
}
}  // namespace

namespace {
std::string Check(const SaveData& data) { return CheckSaveData(data); }
std::string Check(const WorldSaveData& data) { return CheckWorldSaveData(data); }

// `path` made absolute with every link and "." or ".." resolved as far as it exists, so two
// spellings of one place compare equal.
fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : resolved;
}

// True when `inner` lies strictly inside `outer` (both resolved).
bool IsInside(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty() && std::next(o) == outer.end()) break;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return i != inner.end() && !i->empty();
}
}  // namespace

SaveManagerBase::SaveManagerBase(const engine::DataFolder& dataFolder, engine::Preferences& preferences,
                                 const engine::Clock& clock) {
  Bind(dataFolder, preferences, clock);
}

void SaveManagerBase::Bind(const engine::DataFolder& dataFolder, engine::Preferences& preferences,
                           const engine::Clock& clock) {
  dataRoot_ = dataFolder.Root();
  defaultDirectory_ = dataFolder.Root() / "Save";
  preferences_ = &preferences;
  clock_ = &clock;
  RegisterSaveRecords();
}

fs::path SaveManagerBase::BackupPath(const fs::path& file) { return fs::path(file.string() + ".bak"); }

void SaveManagerBase::Init() {
  if (preferences_ == nullptr) {
    Log::Error("SaveManager: Init before Bind; nothing is loaded");
    return;
  }
  // The folder comes first, so that a player file moved in from an old folder is found by the load
  // that follows.
  PrepareFolder();
  LoadPlayer();
}

bool SaveManagerBase::IsEarlierSaveFolder(const fs::path& folder) const {
  const fs::path root = Resolved(dataRoot_);
  const fs::path candidate = Resolved(folder);
  if (!IsInside(candidate, root)) return false;
  const fs::path saves = Resolved(defaultDirectory_);
  if (candidate == saves || IsInside(candidate, saves) || IsInside(saves, candidate)) return false;
  // Another data folder kept inside this one carries its own saves.
  for (fs::path at = candidate; at != root && IsInside(at, root); at = at.parent_path()) {
    if (Files::Exists(at / engine::FilePreferences::kFileName)) return false;
  }
  return true;
}

void SaveManagerBase::PrepareFolder() {
  FinishWrites();  // the folder may move, and this process's temporary files go
  const std::string preferred = preferences_->GetString(kSaveDirectoryKey);
  const std::string defaultText = defaultDirectory_.string();
  if (!preferred.empty() && preferred != defaultText) {
    const fs::path old(preferred);
    std::error_code ec;
    const bool same = fs::equivalent(old, defaultDirectory_, ec);  // the default, spelt differently
    if (!same && old.is_absolute() && Files::IsDirectory(old)) {
      if (!IsEarlierSaveFolder(old)) {
        // What the preference names is not this program's own: most likely the preferences file
        // was copied from another data folder, whose saves stay where they are.
        Log::Warning("SaveManager: the preferences name the save folder ", old.string(),
                     ", which this data folder never used; it is left where it is");
      } else if (!LooksLikeSaveFolder(old)) {
        Log::Warning("SaveManager: ", old.string(), " holds more than save files; it is left where it is");
      } else if (engine::FileResult moved = Files::MoveDirectory(old, defaultDirectory_); !moved) {
        Log::Error("SaveManager: cannot move the old save folder: ", moved.message);
      } else {
        Log::Info("SaveManager: moved the save folder from ", old.string(), " to ", defaultText);
        preferences_->SetInt(kCreatedDirectoryKey, 1);
      }
    }
  }
  if (preferred != defaultText) preferences_->SetString(kSaveDirectoryKey, defaultText);
  if (!Files::IsDirectory(defaultDirectory_)) {
    if (engine::FileResult made = Files::EnsureDirectory(defaultDirectory_); !made) {
      Log::Error("SaveManager: ", made.message);
    } else {
      preferences_->SetInt(kCreatedDirectoryKey, 1);
    }
  }
  // A save killed between writing and renaming leaves its temporary file; nothing reads it again.
  const std::vector<std::string> removed = Files::RemoveStaleTemporaries(defaultDirectory_);
  if (!removed.empty())
    Log::Info("SaveManager: removed ", removed.size(), " temporary file(s) left by an interrupted save");
}

void SaveManagerBase::MoveAside(const fs::path& path, const std::string& reason) {
  std::string error;
  const auto moved = Files::MoveAside(path, *clock_, &error);
  std::string line = "Save file " + path.filename().string() + " could not be read (" + reason + ")";
  if (moved) {
    line += "; it was kept as " + moved->filename().string();
  } else {
    line += "; moving it aside failed: " + error;
  }
  Log::Error("SaveManager: ", line);
  if (onSaveRecovered) onSaveRecovered({line, false});
}

template <class T, class Repair>
bool SaveManagerBase::LoadRecord(const fs::path& path, std::shared_ptr<T>& out, Repair repair) {
  FinishWrites();  // a file is read as the saves before left it
  out.reset();
  if (clock_ == nullptr || !Files::Exists(path)) return false;
  std::string error;
  const auto text = Files::ReadWhole(path, &error);
  if (!text) {
    // Unreadable (permissions, a folder in the way): leave it alone and play on a fresh record.
    Log::Error("SaveManager: ", error);
    return false;
  }

  // What the file holds, or why it cannot be used. An empty file is damage like any other (a
  // write cut short by the system): were it read as no save, the next save would replace the
  // good backup with a fresh record.
  const auto parse = [&repair](const fs::path& file, const std::string& bytes, std::shared_ptr<T>& record) -> std::string {
    if (bytes.empty()) return "the file is empty";
    auto fresh = std::make_shared<T>();
    engine::serialization::ReadResult read = engine::serialization::Read(bytes, *fresh);
    if (!read) return read.error;
    if (std::string why = Check(*fresh); !why.empty()) return why;
    const std::string name = file.filename().string();
    for (const std::string& note : read.notes)
      Log::Warning("SaveManager: ", name, ": ", note, " (a value this version does not know)");
    for (const std::string& line : repair(*fresh)) Log::Warning("SaveManager: ", name, ": ", line);
    record = std::move(fresh);
    return {};
  };

  std::string why = parse(path, *text, out);
  if (why.empty()) return true;
  MoveAside(path, why);

  const fs::path backup = BackupPath(path);
  if (!Files::Exists(backup)) return false;
  const auto backupText = Files::ReadWhole(backup, &error);
  if (!backupText) {
    Log::Error("SaveManager: ", error);
    return false;
  }
  if (std::string backupWhy = parse(backup, *backupText, out); !backupWhy.empty()) {
    MoveAside(backup, backupWhy);
    return false;
  }
  // Put the backup back in place, so a crash before the next save still finds it.
  if (engine::FileResult restored = Files::ReplaceAtomically(path, *backupText); !restored)
    Log::Error("SaveManager: ", restored.message);
  const std::string line = "Save file " + path.filename().string() + " was restored from its backup";
  Log::Warning("SaveManager: ", line);
  if (onSaveRecovered) onSaveRecovered({line, true});
  return true;
}

SaveWriter::Outcome SaveManagerBase::WriteRecord(const fs::path& path, const std::string& text, const std::string* before) {
  SaveWriter::Outcome outcome;
  if (engine::FileResult made = Files::EnsureDirectory(path.parent_path()); !made) {
    outcome.errors.push_back(made.message);
    outcome.failure = made.message;
    return outcome;
  }
  // The file being replaced is the last good save: it becomes the backup first, itself atomically.
  // A save that gave way to this one never reached the disk, but the file would hold it now.
  if (before != nullptr && *before != text) {
    if (engine::FileResult kept = Files::ReplaceAtomically(BackupPath(path), *before); !kept)
      outcome.errors.push_back("cannot keep the backup: " + kept.message);
  } else if (Files::Exists(path)) {
    std::string error;
    if (const auto previous = Files::ReadWhole(path, &error); !previous) {
      outcome.errors.push_back(error);
    } else if (!previous->empty() && *previous != text) {
      if (engine::FileResult kept = Files::ReplaceAtomically(BackupPath(path), *previous); !kept)
        outcome.errors.push_back("cannot keep the backup: " + kept.message);
    }
  }
  if (engine::FileResult written = Files::ReplaceAtomically(path, text); !written) {
    outcome.errors.push_back(written.message);
    outcome.failure = written.message;
  }
  return outcome;
}

template <class T>
void SaveManagerBase::SaveRecord(const T* record, const fs::path& path, std::string& failure) {
  BeforeSave.Emit();
  // A save moment also puts the preferences changed so far on disk, with the progress they go with.
  if (preferences_ != nullptr) preferences_->Commit();
  // An outcome known at once still comes after those of the writes before it.
  const auto now = [&](std::string why) {
    writer_.Finish();
    failure = std::move(why);
  };
  if (record == nullptr) return now({});
  if (clock_ == nullptr) return now("the save manager was never bound to a data folder");
  std::string error;
  // The frame pays for a snapshot of the record; the text is made from it on the writer's thread.
  const std::string file = path.string();
  std::size_t& calls = snapshotSizes_[file];
  std::optional<engine::serialization::JsonTape> taken = engine::serialization::Snapshot(*record, &error, calls);
  if (!taken) {
    Log::Error("SaveManager: ", path.filename().string(), " could not be written and is left as it was: ", error);
    return now(path.filename().string() + ": " + error);
  }
  calls = taken->Size();
  auto snapshot = std::make_shared<const engine::serialization::JsonTape>(std::move(*taken));
  // A save of this file still on its way may give way to this one; then its text is what the file
  // holds before this write, and so becomes the backup, as it would had it been written.
  std::shared_ptr<const engine::serialization::JsonTape> before;
  if (writer_.Pending(file)) before = inFlight_[file];
  inFlight_[file] = snapshot;
  writer_.Submit(
      [path, snapshot, before] {
        using engine::serialization::JsonWriter;
        const std::string text = JsonWriter::Play(*snapshot);
        if (!before) return WriteRecord(path, text, nullptr);
        const std::string previous = JsonWriter::Play(*before);
        return WriteRecord(path, text, &previous);
      },
      [this, &failure, file, snapshot](SaveWriter::Outcome outcome) {
        for (const std::string& line : outcome.errors) Log::Error("SaveManager: ", line);
        failure = std::move(outcome.failure);
        if (auto kept = inFlight_.find(file); kept != inFlight_.end() && kept->second == snapshot) inFlight_.erase(kept);
      },
      file);
}

void SaveManagerBase::SavePlayer() { SaveRecord(SaveData.get(), PlayerSavePath(), playerFailure_); }

void SaveManagerBase::LoadPlayer() {
  LoadRecord(PlayerSavePath(), SaveData, [this](::SaveData& save) { return SavedRangeCheck(tables_).Repair(save); });
}

void SaveManagerBase::SaveWorld() {
  if (WorldSaveData) SaveRecord(WorldSaveData.get(), WorldSavePath(WorldSaveData->saveID), worldFailure_);
}
void SaveManagerBase::LoadWorld(int index) {
  LoadRecord(WorldSavePath(index), WorldSaveData,
             [this, index](::WorldSaveData& world) { return SavedRangeCheck(tables_).Repair(world, index); });
}

void SaveManagerBase::SaveAll() {
  SavePlayer();
  SaveWorld();
}

void SaveManagerBase::DeletePlayerSave() {
  FinishWrites();
  if (defaultDirectory_.empty()) return;
  for (const fs::path& path : {PlayerSavePath(), BackupPath(PlayerSavePath())}) {
    if (engine::FileResult removed = Files::Remove(path); !removed) Log::Error("SaveManager: ", removed.message);
  }
}

void SaveManagerBase::DeleteSaveData() {
  FinishWrites();
  if (defaultDirectory_.empty()) return;
  if (engine::FileResult removed = Files::Remove(defaultDirectory_); !removed) Log::Error("SaveManager: ", removed.message);
}

void SaveManagerBase::OnApplicationPause(bool paused) {
  if (paused) SaveAll();
}

/*
 * Loads, checks, writes and deletes the player record and the current world's record as JSON text
 * in one folder. Bind supplies the folder, preferences and clock and must come before Init, which
 * settles the folder and then loads the player file. Loading goes through LoadRecord, which parses
 * into a new object, checks it and falls back on the backup when the main file is damaged. Saving
 * goes through SaveRecord, which emits BeforeSave, turns the record into text and hands it to
 * WriteRecord, where the previous text becomes the backup.
 */
#include "game/foundation/SaveManagerBase.h"

#include <regex>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/serialization/Serializer.h"
#include "game/foundation/SaveRecords.h"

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
// These overloads let the LoadRecord template pick the right check from the record's type.
std::string Check(const SaveData& data) { return CheckSaveData(data); }
std::string Check(const WorldSaveData& data) { return CheckWorldSaveData(data); }
}  // namespace

SaveManagerBase::SaveManagerBase(const engine::DataFolder& dataFolder, engine::Preferences& preferences,
                                 const engine::Clock& clock) {
  Bind(dataFolder, preferences, clock);
}

void SaveManagerBase::Bind(const engine::DataFolder& dataFolder, engine::Preferences& preferences,
                           const engine::Clock& clock) {
  defaultDirectory_ = dataFolder.Root() / "Save";
  preferences_ = &preferences;
  clock_ = &clock;
  // Registration happens here so that the serializer knows the record classes before Init reads
  // the first file.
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

void SaveManagerBase::PrepareFolder() {
  const std::string preferred = preferences_->GetString(kSaveDirectoryKey);
  const std::string defaultText = defaultDirectory_.string();
  if (!preferred.empty() && preferred != defaultText) {
    const fs::path old(preferred);
    std::error_code ec;
    // With an error code, a comparison that fails returns false instead of throwing, and the move
    // is then still considered.
    const bool same = fs::equivalent(old, defaultDirectory_, ec);  // the default, spelt differently
    if (!same && old.is_absolute() && Files::IsDirectory(old)) {
      if (!LooksLikeSaveFolder(old)) {
        Log::Warning("SaveManager: ", old.string(), " holds more than save files; it is left where it is");
      } else if (engine::FileResult moved = Files::MoveDirectory(old, defaultDirectory_); !moved) {
        Log::Error("SaveManager: cannot move the old save folder: ", moved.message);
      } else {
        Log::Info("SaveManager: moved the save folder from ", old.string(), " to ", defaultText);
        preferences_->SetInt(kCreatedDirectoryKey, 1);
      }
    }
  }
  // This also fills in an empty preference; on the next start the stored text equals the default
  // and the block above is skipped.
  if (preferred != defaultText) preferences_->SetString(kSaveDirectoryKey, defaultText);
  // Tested after the move, so a folder that has just been moved into place is not created again.
  if (!Files::IsDirectory(defaultDirectory_)) {
    if (engine::FileResult made = Files::EnsureDirectory(defaultDirectory_); !made) {
      Log::Error("SaveManager: ", made.message);
    } else {
      preferences_->SetInt(kCreatedDirectoryKey, 1);
    }
  }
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
  // The callback may be unset, and it is told of the damaged file even when moving it failed.
  if (onSaveRecovered) onSaveRecovered(line);
}

template <class T>
bool SaveManagerBase::LoadRecord(const fs::path& path, std::shared_ptr<T>& out) {
  // Cleared first, so a failed load leaves no record from an earlier load behind.
  out.reset();
  // The clock is required because MoveAside dereferences it to stamp a damaged file.
  if (clock_ == nullptr || !Files::Exists(path)) return false;
  std::string error;
  const auto text = Files::ReadWhole(path, &error);
  if (!text) {
    // Unreadable (permissions, a folder in the way): leave it alone and play on a fresh record.
    Log::Error("SaveManager: ", error);
    return false;
  }
  if (text->empty()) return false;

  // What the file holds, or why it cannot be used.
  const auto parse = [](const std::string& bytes, std::shared_ptr<T>& record) -> std::string {
    // Each attempt fills its own object and hands it over only once it is whole, so fields read
    // from a damaged main file cannot mix with those of the backup.
    auto fresh = std::make_shared<T>();
    engine::serialization::ReadResult read = engine::serialization::Read(bytes, *fresh);
    if (!read) return read.error;
    if (std::string why = Check(*fresh); !why.empty()) return why;
    record = std::move(fresh);
    return {};
  };

  std::string why = parse(*text, out);
  if (why.empty()) return true;
  MoveAside(path, why);

  const fs::path backup = BackupPath(path);
  if (!Files::Exists(backup)) return false;
  const auto backupText = Files::ReadWhole(backup, &error);
  if (!backupText || backupText->empty()) return false;
  if (std::string backupWhy = parse(*backupText, out); !backupWhy.empty()) {
    MoveAside(backup, backupWhy);
    return false;
  }
  // Put the backup back in place, so a crash before the next save still finds it.
  if (engine::FileResult restored = Files::ReplaceAtomically(path, *backupText); !restored)
    Log::Error("SaveManager: ", restored.message);
  // Reached even when copying the backup into place failed, because the record is already in
  // memory and usable.
  const std::string line = "Save file " + path.filename().string() + " was restored from its backup";
  Log::Warning("SaveManager: ", line);
  if (onSaveRecovered) onSaveRecovered(line);
  return true;
}

void SaveManagerBase::WriteRecord(const fs::path& path, const std::string& text) {
  if (engine::FileResult made = Files::EnsureDirectory(path.parent_path()); !made) {
    Log::Error("SaveManager: ", made.message);
    return;
  }
  // The file being replaced is the last good save: it becomes the backup first, itself atomically.
  if (Files::Exists(path)) {
    std::string error;
    if (const auto previous = Files::ReadWhole(path, &error); !previous) {
      // Unchanged text leaves the backup alone. With A in the file and Z in the backup, saving A
      // again keeps Z, while saving B turns the backup into A.
      Log::Error("SaveManager: ", error);
    } else if (!previous->empty() && *previous != text) {
      if (engine::FileResult kept = Files::ReplaceAtomically(BackupPath(path), *previous); !kept)
        Log::Error("SaveManager: cannot keep the backup: ", kept.message);
    }
  }
  if (engine::FileResult written = Files::ReplaceAtomically(path, text); !written)
    Log::Error("SaveManager: ", written.message);
}

template <class T>
void SaveManagerBase::SaveRecord(const T* record, const fs::path& path) {
  // Emitted before serializing, so changes made by listeners are in the text. The caller took the
  // raw pointer earlier, so a listener may edit the record but must not replace or release it.
  BeforeSave.Emit();
  if (record == nullptr || clock_ == nullptr) return;
  std::string error;
  const std::string text = engine::serialization::Write(*record, &error);
  // Empty text is how a failed serialization shows; returning here keeps both the file and its
  // backup.
  if (text.empty()) {
    Log::Error("SaveManager: ", path.filename().string(), " could not be written and is left as it was: ", error);
    return;
  }
  WriteRecord(path, text);
}

void SaveManagerBase::SavePlayer() { SaveRecord(SaveData.get(), PlayerSavePath()); }

void SaveManagerBase::LoadPlayer() { LoadRecord(PlayerSavePath(), SaveData); }

void SaveManagerBase::SaveWorld() {
  if (WorldSaveData) SaveRecord(WorldSaveData.get(), WorldSavePath(WorldSaveData->saveID));
}

void SaveManagerBase::LoadWorld(int index) { LoadRecord(WorldSavePath(index), WorldSaveData); }

void SaveManagerBase::SaveAll() {
  SavePlayer();
  SaveWorld();
}

void SaveManagerBase::DeletePlayerSave() {
  // Before Bind the directory is empty and the path would be a bare Player.json, relative to the
  // working directory.
  if (defaultDirectory_.empty()) return;
  for (const fs::path& path : {PlayerSavePath(), BackupPath(PlayerSavePath())}) {
    if (engine::FileResult removed = Files::Remove(path); !removed) Log::Error("SaveManager: ", removed.message);
  }
}

void SaveManagerBase::DeleteSaveData() {
  if (defaultDirectory_.empty()) return;
  if (engine::FileResult removed = Files::Remove(defaultDirectory_); !removed) Log::Error("SaveManager: ", removed.message);
}

void SaveManagerBase::OnApplicationPause(bool paused) {
  if (paused) SaveAll();
}

#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/DataFolder.h"
#include "engine/Signal.h"
#include "engine/serialization/JsonWriter.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveWriter.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/WorldSaveData.h"

namespace engine {
class Clock;
class Preferences;
}  // namespace engine

class GameData;
class SaveManagerCore;

// Owns the save folder and its files: the player file and one file per world. Files are replaced
// atomically and the previous good file is kept as `<name>.bak`; a file that does not read as its
// record (an empty one included) is moved aside as `<name>.corrupt-<UTC stamp>` and the backup is
// tried before anything fresh is made, so a damaged save never silently costs the player their
// progress. What a newer build wrote that this one does not know is left out entry by entry, and
// numbers out of the tables' range are brought into it, each with a log line. Nothing is deleted
// except by DeletePlayerSave, DeleteSaveData and the boot's removal of temporary files that killed
// writes left behind. A save takes a snapshot of its record at once; with background writes on (the
// host turns them on) its text is made from the snapshot and the disk side runs on the writer's
// thread in the order the saves were made (a save still waiting there gives way to a newer save of
// the same file), and every
// read, delete and report of this manager first waits for the writes before it. Called from the
// main thread only. Published as `SaveManagerCore::THIS`.
class SaveManagerBase : public Singleton<SaveManagerCore> {
 public:
  static constexpr std::string_view kSaveDirectoryKey = "SaveDirectory";
  static constexpr std::string_view kCreatedDirectoryKey = "CreatedDirectory";

  SaveManagerBase() = default;
  SaveManagerBase(const engine::DataFolder& dataFolder, engine::Preferences& preferences, const engine::Clock& clock);

  /// Names the data folder, the preferences and the clock (which stamps damaged files); needed
  /// before Init when the manager was made without them.
  void Bind(const engine::DataFolder& dataFolder, engine::Preferences& preferences, const engine::Clock& clock);
  /// The tables the saved numbers index (levels, house rows, tool and resource kinds); without
  /// them only the checks that need no table run. Must outlive the manager.
  void SetTables(const GameData* tables) { tables_ = tables; }

  /// Prepares the folder (moving one an older build used inside this data folder into place,
  /// removing what killed writes left) and loads the player file.
  virtual void Init();

  /// Emitted before every write of a record, so that what is still on its way into a record
  /// (value flying as icons) lands in it first.
  inline static engine::Signal<> BeforeSave;

  /// Writes SaveData to the player file; an empty text leaves the file as it is.
  void SavePlayer();
  /// SaveData = the player file's record, or none when the file is missing, empty or unusable.
  void LoadPlayer();
  /// Writes WorldSaveData, when set, to the file of its saveID.
  void SaveWorld();
  /// WorldSaveData = the record of World<index>.json, or none (the level loader then makes one).
  void LoadWorld(int index);
  void SaveAll();
  /// Why the latest write of the player file or of the world file failed (the folder cannot be
  /// written, the disk is full, the record cannot be saved); "" while the files hold what was
  /// saved last. A program reports it when it quits.
  /// Waits for the writes still in flight first.
  const std::string& SaveFailure() {
    FinishWrites();
    return playerFailure_.empty() ? worldFailure_ : playerFailure_;
  }
  /// Writes the files on the writer's thread from now on (or again at once, having finished
  /// those in flight).
  void SetBackgroundWrites(bool background) { writer_.SetBackground(background); }
  /// Waits until every save made so far is on disk (or has failed), logging what went wrong.
  void FinishWrites() { writer_.Finish(); }
  /// Saves made whose writing is not done yet.
  std::size_t WritesInFlight() { return writer_.InFlight(); }
  /// Deletes the player file and its backup.
  void DeletePlayerSave();
  /// Deletes the save folder with everything in it.
  void DeleteSaveData();
  /// Going to the background saves everything; coming back saves nothing. The game manager
  /// forwards its pause hook here.
  void OnApplicationPause(bool paused) override;

  /// `<data folder>/Save`.
  std::filesystem::path DefaultSaveDirectory() const { return defaultDirectory_; }
  /// The folder in use: the default one (a folder an older build used is moved there by Init).
  std::filesystem::path PreferredSaveDirectory() const { return defaultDirectory_; }
  std::filesystem::path PlayerSavePath() const { return PreferredSaveDirectory() / "Player.json"; }
  /// World index = level index − 1: level 3 lives in World2.json.
  std::filesystem::path WorldSavePath(int worldIndex) const {
    return PreferredSaveDirectory() / ("World" + std::to_string(worldIndex) + ".json");
  }
  static std::filesystem::path BackupPath(const std::filesystem::path& file);

  /// What happened to a damaged save file: the line logged for it, and whether its backup took its
  /// place (otherwise it was only moved aside).
  struct Recovery {
    std::string line;
    bool restored = false;
  };
  /// Called whenever a damaged save was moved aside or restored from its backup (the player is
  /// told once the interface exists); the event is logged either way.
  std::function<void(const Recovery&)> onSaveRecovered;

  std::shared_ptr<::SaveData> SaveData;
  std::shared_ptr<::WorldSaveData> WorldSaveData;

 private:
  void PrepareFolder();
  /// Reads `path` into `out`: true when a usable record came from the file or from its backup.
  /// True when the folder a "SaveDirectory" preference names may be moved into place: one this
  /// program used before, inside this data folder and not inside another data folder within it.
  /// A preferences file copied from elsewhere names another data folder's saves, never to be taken.
  bool IsEarlierSaveFolder(const std::filesystem::path& folder) const;
  /// Reads `path` into `out`: true when a usable record came from the file or from its backup.
  /// `repair` brings a parsed record into range and returns a line per change.
  template <class T, class Repair>
  bool LoadRecord(const std::filesystem::path& path, std::shared_ptr<T>& out, Repair repair);
  /// Writes `record` to `path`; `failure` becomes the reason it could not, or "", once the write
  /// is done.
  template <class T>
  void SaveRecord(const T* record, const std::filesystem::path& path, std::string& failure);
  /// The disk side of a save (any thread): the file being replaced becomes the backup, then the
  /// text replaces the file.
  /// `before`, when given, is what the file holds before this write as far as the saves go (a save
  /// that gave way to this one); otherwise the file on disk is.
  static SaveWriter::Outcome WriteRecord(const std::filesystem::path& path, const std::string& text, const std::string* before);
  void MoveAside(const std::filesystem::path& path, const std::string& reason);

  std::filesystem::path dataRoot_;
  std::filesystem::path defaultDirectory_;
  engine::Preferences* preferences_ = nullptr;
  const engine::Clock* clock_ = nullptr;
  const GameData* tables_ = nullptr;
  std::string playerFailure_;
  std::string worldFailure_;
  std::map<std::string, std::size_t> snapshotSizes_;  // each file's snapshot at its last save, to make room for the next
  // The snapshot of each file's latest save while its write is not reported done.
  std::map<std::string, std::shared_ptr<const engine::serialization::JsonTape>> inFlight_;
  // Last: destroying the manager finishes its writes while the failures above still exist.
  SaveWriter writer_;
};

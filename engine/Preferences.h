#pragma once
// Persistent key-value preferences: the handful of flags and counters the game keeps outside its
// save files ("Cinematic_", "SessionCount", the once-per-version keys). A key holds one value of
// one type; reading it as another type gives the fallback, as the stores of game engines do.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Files.h"

namespace engine {

class Clock;

// The interface the game reads and writes preferences through.
class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  /// Each change is seen at once by every reader of this object. The file-backed store puts the
  /// changes on disk together, in one atomic write, at Commit (the host commits at the end of
  /// every frame and at every save), so a frame that sets many keys costs one write.
  virtual void SetInt(std::string_view key, int value) = 0;
  /// A value that is not finite is refused (and logged): it could not be stored as a number.
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  /// Writes the changes made since the last write attempt. A write that failed is not tried again
  /// here until something changes (it was logged once); Flush retries it.
  virtual void Commit() = 0;
  /// Writes whatever is not on disk yet, retrying a failed write.
  virtual FileResult Flush() = 0;
};

// Preferences kept in memory only: tests, and the default when no data folder is wired.
class MemoryPreferences : public Preferences {
 public:
  using Value = std::variant<int, float, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;

  int GetInt(std::string_view key, int fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Commit() override {}
  FileResult Flush() override { return FileResult::Ok(); }

  const Map& Values() const { return values_; }

 protected:
  /// Called after every change of the stored values.
  virtual void OnChanged() {}
  Map& MutableValues() { return values_; }

 private:
  void Store(std::string_view key, Value value);
  Map values_;
};

// Preferences stored as `preferences.json`, replaced atomically at each Commit or Flush that has
// changes to write (and when the store is destroyed with changes not yet tried). A file that does
// not read back is moved aside as `<file>.corrupt-<UTC stamp>` and the game starts with defaults.
class FilePreferences final : public MemoryPreferences {
 public:
  /// The name of the file in a data folder; a folder holding one is a data folder.
  static constexpr const char* kFileName = "preferences.json";

  /// Loads `file` when it exists; `clock` stamps the name of a damaged file moved aside.
  FilePreferences(std::filesystem::path file, const Clock& clock);
  ~FilePreferences() override;
  FilePreferences(const FilePreferences&) = delete;
  FilePreferences& operator=(const FilePreferences&) = delete;

  void Commit() override;
  FileResult Flush() override;
  /// How many times the file was written (or a write was tried) by this store.
  std::size_t Writes() const { return writes_; }
  const std::filesystem::path& Path() const { return file_; }

  /// The JSON text for a set of values, and the values of a text (nullopt, with the reason in
  /// *error, when it is not a preferences file).
  static std::string Serialize(const Map& values);
  static std::optional<Map> Parse(std::string_view text, std::string* error);

 private:
  void OnChanged() override;
  void Load(const Clock& clock);

  std::filesystem::path file_;
  bool dirty_ = false;    // the values differ from the file's
  bool changed_ = false;  // changed since the last write attempt
  std::size_t writes_ = 0;
};

}  // namespace engine

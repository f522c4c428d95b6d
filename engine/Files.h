#pragma once
// File operations the game needs on its data folder. Nothing here throws: every failure comes
// back as a FileResult with a message naming the path and the system's reason, so the caller can
// log it and carry on with what it had.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Clock;

/// Outcome of a file operation: ok, or a message fit for the log.
struct FileResult {
  bool ok = true;
  std::string message;

  static FileResult Ok() { return {}; }
  static FileResult Fail(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

// Static helpers over std::filesystem and POSIX, with the durability rules of saved data.
class Files {
 public:
  /// The whole file as bytes; nullopt when it is missing or unreadable (the reason goes to *error).
  static std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::string* error = nullptr);

  /// Replaces `path` with `contents` so that a reader sees the old file or the new one, never a
  /// mix: the bytes go to a temporary file in the same folder, are flushed to the disk, and the
  /// temporary file is renamed over the target. On failure the old file is left as it was and the
  /// temporary file is removed. The folder must exist.
  static FileResult ReplaceAtomically(const std::filesystem::path& path, std::string_view contents);

  /// Creates the folder and its parents when missing; fails when something else is in the way.
  static FileResult EnsureDirectory(const std::filesystem::path& path);

  /// Moves a folder with its contents to `to` (whose parents are created). A rename when both are
  /// on one file system; otherwise a copy next to `to`, renamed into place, and only then the
  /// source is removed, so a failed move loses nothing. Refuses when `to` exists and is not empty.
  static FileResult MoveDirectory(const std::filesystem::path& from, const std::filesystem::path& to);

  /// Names (not paths) of the entries of a folder, sorted; empty when it is missing or unreadable.
  static std::vector<std::string> List(const std::filesystem::path& dir);

  static bool Exists(const std::filesystem::path& path);
  static bool IsDirectory(const std::filesystem::path& path);

  /// Removes a file, or a folder with everything in it. Only explicit delete operations of the
  /// player call this. A missing path is not an error.
  static FileResult Remove(const std::filesystem::path& path);

  /// Removes, from `dir`, the temporary files ReplaceAtomically left there when its process was
  /// killed between creating and renaming them: those whose writing process has ended, and this
  /// process's own (call it from the thread that writes). A game still running in the folder keeps
  /// its own. Returns the names removed.
  static std::vector<std::string> RemoveStaleTemporaries(const std::filesystem::path& dir);

  /// Moves a damaged file out of the way as `<path>.corrupt-<UTC stamp>` (with a counter when that
  /// name is taken) so that it is kept for inspection and never read again. Returns the new path.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, const Clock& clock,
                                                       std::string* error = nullptr);

  /// "20261223T154918Z" for a device-clock tick count: sortable and safe in file names.
  static std::string UtcStamp(std::int64_t ticks);

  /// Last modification time and size, to notice that a file changed; nullopt when missing.
  struct Stamp {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  static std::optional<Stamp> StampOf(const std::filesystem::path& path);
};

}  // namespace engine

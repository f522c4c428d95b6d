#pragma once
// The player's data folder (saves, preferences, service logs) and the one way to name a file
// inside it: every path built from a name that came from outside (a preference, a file, the
// native side) goes through Resolve, so it can never point outside the folder.
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/Files.h"

namespace engine {

// Where the game keeps what it writes.
class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

  /// `$XDG_DATA_HOME/ageforge`, else `$HOME/.local/share/ageforge`; a relative XDG_DATA_HOME is
  /// ignored, as the XDG rules ask. Without a home folder, `./ageforge-data`.
  static std::filesystem::path DefaultRoot();
  /// The folder an option names, or the default one when the option is empty.
  static DataFolder FromOption(const std::filesystem::path& overridden);

  const std::filesystem::path& Root() const { return root_; }
  /// Creates the folder when it is missing.
  FileResult Ensure() const { return Files::EnsureDirectory(root_); }

  /// `relative` joined to the root when it is a relative path of plain names
  /// ("Save/Player.json"); nullopt for an absolute path, an empty one, or one with a "." or ".."
  /// part, a backslash or a NUL, any of which could reach outside the folder.
  std::optional<std::filesystem::path> Resolve(std::string_view relative) const;
  /// The path of a file in the root by its plain name; nullopt when `name` is not one.
  std::optional<std::filesystem::path> File(std::string_view name) const;

  /// One path part that names an entry of a folder and nothing else.
  static bool IsPlainName(std::string_view name);

 private:
  std::filesystem::path root_;
};

}  // namespace engine

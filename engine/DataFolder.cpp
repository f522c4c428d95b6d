/*
 * Picks the root of the data folder and builds paths below it. FromOption falls back to
 * DefaultRoot, which tries the environment before a relative folder. Resolve and File both pass
 * names through IsPlainName before joining them to root_; the checks are on text alone, so the
 * disk is not consulted.
 */
#include "engine/DataFolder.h"

#include <cstdlib>
#include <string>

namespace engine {
namespace fs = std::filesystem;

namespace {
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return value && *value ? value : nullptr;
}
}  // namespace

fs::path DataFolder::DefaultRoot() {
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "ageforge";
  if (const char* home = NonEmptyEnv("HOME")) return fs::path(home) / ".local" / "share" / "ageforge";
  return fs::path("ageforge-data");
}

DataFolder DataFolder::FromOption(const fs::path& overridden) {
  return DataFolder(overridden.empty() ? DefaultRoot() : overridden);
}

bool DataFolder::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::optional<fs::path> DataFolder::Resolve(std::string_view relative) const {
  if (relative.empty() || relative.front() == '/') return std::nullopt;
  fs::path out = root_;
  std::size_t start = 0;
  // For "Save/Player.json" the parts are [0,4) and [5,16). The <= matters for "Save/": start
  // becomes 5, equal to the size, and the empty last part is still checked and refused.
  while (start <= relative.size()) {
    const std::size_t slash = relative.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? relative.size() : slash;
    const std::string_view part = relative.substr(start, end - start);
    if (!IsPlainName(part)) return std::nullopt;  // also rejects "a//b" and a trailing slash
    out /= std::string(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

std::optional<fs::path> DataFolder::File(std::string_view name) const {
  if (!IsPlainName(name)) return std::nullopt;
  return root_ / std::string(name);
}

}  // namespace engine

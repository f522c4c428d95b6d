#pragma once
// Reading a folder of authored JSON files (recipes and the like): each file must hold one JSON
// object; a file that does not is reported by its path and skipped, so the rest still load.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Takes one error line (path first, then what was wrong).
using JsonReport = std::function<void(const std::string&)>;

/// `text` as a JSON object; nullopt (reported as "<source>: not a JSON object") otherwise.
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, const std::string& source, const JsonReport& report);

struct JsonFolderRead {
  bool found = false;  ///< the folder is there
  bool ok = false;     ///< found, and every .json file in it is a readable JSON object
};

/// Hands every .json file of `folder` (sorted by name) to `take` with its path, as soon as it is
/// read. A missing folder is reported as "<folder>: no folder of <what> here".
JsonFolderRead ReadJsonFolder(const std::string& folder, std::string_view what, const JsonReport& report,
                              const std::function<void(const std::string& path, nlohmann::json root)>& take);

}  // namespace engine

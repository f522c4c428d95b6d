/*
 * Loads a folder of JSON files one at a time, handing each parsed object to the caller's callback
 * before the next file is read. A bad file clears the ok flag without stopping the loop, so the
 * callback may already have run for other files when the result says not ok.
 */
#include "engine/serialization/JsonFolder.h"

#include <filesystem>

#include "engine/Files.h"

namespace engine {

std::optional<nlohmann::json> ParseJsonObject(std::string_view text, const std::string& source, const JsonReport& report) {
  // With exceptions turned off, a syntax error comes back as a discarded value.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    report(source + ": not a JSON object");
    return std::nullopt;
  }
  return root;
}

JsonFolderRead ReadJsonFolder(const std::string& folder, std::string_view what, const JsonReport& report,
                              const std::function<void(const std::string& path, nlohmann::json root)>& take) {
  JsonFolderRead read;
  if (!Files::IsDirectory(folder)) {
    report(folder + ": no folder of " + std::string(what) + " here");
    return read;
  }
  read.found = true;
  // Stays true for a folder without any .json files.
  read.ok = true;
  for (const std::string& name : Files::List(folder)) {
    if (std::filesystem::path(name).extension() != ".json") continue;
    const std::string path = (std::filesystem::path(folder) / name).string();
    std::string error;
    const auto text = Files::ReadWhole(path, &error);
    if (!text) {
      report(path + ": " + error);
      read.ok = false;
      continue;
    }
    std::optional<nlohmann::json> root = ParseJsonObject(*text, path, report);
    // ParseJsonObject has already reported the reason.
    if (!root) {
      read.ok = false;
      continue;
    }
    take(path, std::move(*root));
  }
  return read;
}

}  // namespace engine

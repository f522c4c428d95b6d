#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "game/foundation/ContentFilesCheck.h"
#include "game/foundation/GameData.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

std::string Head(const fs::path& path, std::size_t bytes) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.substr(0, std::min(bytes, text.size()));
}

}  // namespace

TEST(ContentFilesCheck, TheShippedContentIsSound) {
  GameDataLoad load = GameData::LoadFrom(GameData::DefaultContentDir());
  ASSERT_TRUE(load.Ok()) << Joined(load.errors);
  const std::vector<std::string> problems = CheckContentFiles(load.data.get(), GameData::DefaultContentDir());
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Each file the game reads besides its tables, broken the way a bad copy or a slip of the editor
// breaks it, is refused with its name, as the game's own reader would log it.
TEST(ContentFilesCheck, ATruncatedEmptyOrMiswrittenFileIsRefusedByName) {
  struct Case {
    const char* file;
    // The new text from the shipped one (nullopt: the file is removed).
    std::function<std::optional<std::string>(const std::string& shipped)> edit;
    const char* expected;
  };
  const auto truncated = [](const std::string& shipped) { return std::optional(shipped.substr(0, shipped.size() / 2)); };
  const auto empty = [](const std::string&) { return std::optional<std::string>(""); };
  // Every `from` in the file becomes `to`.
  const auto replace = [](std::string from, std::string to) {
    return [from, to](const std::string& shipped) {
      std::string text = shipped;
      EXPECT_NE(text.find(from), std::string::npos) << from;
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
      return std::optional(text);
    };
  };
  const Case cases[] = {
      {"models/nature.json", truncated, "content/models/nature.json: not a JSON object"},
      {"models/tools.json", empty, "content/models/tools.json: not a JSON object"},
      {"sprites/icons.json", truncated, "content/sprites/icons.json: not a JSON object"},
      {"sounds/sfx.json", empty, "content/sounds/sfx.json: expected a JSON object"},
      {"sounds/music.json", truncated, "content/sounds/music.json: expected a JSON object"},
      // A value of the wrong kind is named, not thrown out of the reader.
      {"sounds/sfx.json", replace("\"recipe\": ", "\"volume\": \"loud\", \"recipe\": "), "volume: expected a volume of 0 or more"},
      {"sounds/sfx.json", replace("\"group\": \"Drop\"", "\"group\": \"Default\""), "no sound is in the group 'Drop'"},
      {"particles/NewSpark.json", truncated, "content/particles/NewSpark.json: not valid JSON"},
      {"particles/Sparks.json", [](const std::string&) { return std::nullopt; }, "content/particles/Sparks.json: cannot open"},
      {"particles/ParticleManager.json", empty, "content/particles/ParticleManager.json: expected a JSON object"},
      {"motions/AxeAttack.json", truncated, "content/motions/AxeAttack.json: not valid JSON"},
      {"motions/ClubIdle.json", empty, "content/motions/ClubIdle.json: not valid JSON"},
      {"localization/en.json", truncated, "content/localization/en.json: not valid JSON"},
      {"localization/zh.json", [](const std::string&) { return std::nullopt; }, "content/localization/zh.json: cannot be opened"},
      {"localization/en.json", replace("\"language\": {", "\"language\": {\"buzhidao\": 3, "),
       "content/localization/en.json: language.buzhidao: expected a text"},
      // A kind of the tables whose model is missing would stand in the world as nothing.
      {"models/nature.json", replace("\"Resource7\": {", "\"Resource7b\": {"),
       "content/models: resourceDatabase[6] 'Resource7': no model of that name"},
      {"items.json", replace("\"rarity\": \"Rare\"", "\"rarity\": \"Rear\""), "content/items.json: metaItems[8].rarity: unknown name 'Rear'"},
  };
  for (const Case& c : cases) {
    TempFolder temp;
    const fs::path content = temp / "content";
    fs::copy(GameData::DefaultContentDir(), content, fs::copy_options::recursive);
    const std::optional<std::string> text = c.edit(Head(content / c.file, std::string::npos));
    if (text) std::ofstream(content / c.file, std::ios::binary | std::ios::trunc) << *text;
    else fs::remove(content / c.file);

    // As content-check reads a folder: its tables, then the files with them.
    GameDataLoad load = GameData::LoadFrom(content);
    EXPECT_TRUE(load.Ok()) << c.file << ": " << Joined(load.errors);
    const std::string all = Joined(CheckContentFiles(load.data.get(), content));
    EXPECT_NE(all.find(c.expected), std::string::npos) << c.file << ": expected '" << c.expected << "' in:\n" << all;
  }
}

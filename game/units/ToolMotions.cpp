/*
 * Maps a tool type to one of five families and loads each family's four motions from JSON files.
 * Of fills a shared table on its first call, and later calls just pick an entry from it.
 */
#include "game/units/ToolMotions.h"

#include <mutex>

#include "engine/Log.h"
#include "game/foundation/GameData.h"

ToolFamily ToolMotions::FamilyOf(ToolType type) {
  const int value = static_cast<int>(type);
  // Tested first because the saber's value, 30, would pass the reward test below and give (30 -
  // 25) % 5 = 0, the club. Tool8 (7) and ToolRV3 (27) both give 2, the pickaxe.
  if (type == ToolType::ToolSaber) return ToolFamily::Sword;
  if (value >= static_cast<int>(ToolType::ToolRV1)) return static_cast<ToolFamily>((value - static_cast<int>(ToolType::ToolRV1)) % kFamilyCount);
  return static_cast<ToolFamily>((value < 0 ? 0 : value) % kFamilyCount);
}

ToolMotions ToolMotions::Load(const std::filesystem::path& folder, ToolFamily family, std::vector<std::string>& errors) {
  ToolMotions motions;
  // Same order as kMotionNames, since the index i pairs each slot with its file name.
  std::shared_ptr<const SplineMotionRecordData>* slots[] = {&motions.idle, &motions.walk, &motions.attack,
                                                            &motions.deploy};
  const std::string_view familyName = kFamilyNames[static_cast<std::size_t>(family)];
  for (std::size_t i = 0; i < kMotionNames.size(); ++i) {
    const std::filesystem::path path = folder / (std::string(familyName) + std::string(kMotionNames[i]) + ".json");
    auto record = std::make_shared<SplineMotionRecordData>();
    std::string error;
    // The slot is filled only after a successful read, so a half-read record never gets out.
    if (SplineMotionRecordData::LoadFile(path.string(), *record, error))
      *slots[i] = std::move(record);
    else
      errors.push_back(error);
  }
  return motions;
}

const ToolMotions& ToolMotions::Of(ToolType type) {
  static std::array<ToolMotions, kFamilyCount> families;
  static std::once_flag loaded;
  // Threads that arrive during the first load wait for it. A motion that failed to load stays null
  // for the rest of the run, as nothing tries again.
  std::call_once(loaded, [] {
    std::vector<std::string> errors;
    const std::filesystem::path folder = GameData::DefaultContentDir() / "motions";
    for (int f = 0; f < kFamilyCount; ++f)
      families[static_cast<std::size_t>(f)] = Load(folder, static_cast<ToolFamily>(f), errors);
    for (const std::string& error : errors) engine::Log::Error("tool motions: ", error);
  });
  return families[static_cast<std::size_t>(FamilyOf(type))];
}

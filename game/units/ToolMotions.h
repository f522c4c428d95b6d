#pragma once
// The recorded motions of each tool family (club, axe, pickaxe, hammer, sword): idle, walk,
// attack and deploy cycles, read from content/motions/<Family><Motion>.json. Ordinary tools take
// the family of their place within the age, reward tools the family they are gilded from and the
// saber the sword's.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/SplineMotionRecordData.h"
#include "game/units/ToolType.h"

enum class ToolFamily : int { Club = 0, Axe = 1, Pickaxe = 2, Hammer = 3, Sword = 4 };

struct ToolMotions {
  static constexpr int kFamilyCount = 5;
  static constexpr std::array<std::string_view, kFamilyCount> kFamilyNames{"Club", "Axe", "Pickaxe", "Hammer", "Sword"};
  static constexpr std::array<std::string_view, 4> kMotionNames{"Idle", "Walk", "Attack", "Deploy"};

  std::shared_ptr<const SplineMotionRecordData> idle;
  std::shared_ptr<const SplineMotionRecordData> walk;
  std::shared_ptr<const SplineMotionRecordData> attack;
  std::shared_ptr<const SplineMotionRecordData> deploy;

  static ToolFamily FamilyOf(ToolType type);

  /// Reads the four motions of `family` from `folder`; a file that is missing or malformed leaves
  /// its motion empty and adds "<path>: <what is wrong>" to `errors`.
  static ToolMotions Load(const std::filesystem::path& folder, ToolFamily family, std::vector<std::string>& errors);
  /// The motions of `type`'s family from the build's content, read once and shared; problems are
  /// logged once.
  static const ToolMotions& Of(ToolType type);
};

#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "game/foundation/GameData.h"

// Row lookups over the published `SSingleton<GameData>::THIS`, and the few derived texts and
// colours computed from the tables. Lookups never clamp (only `GameData::GetLevel` does): a key
// beyond a table is a content fault and throws std::out_of_range naming the table and the key,
// which content-check rules out before shipping.
class GameDataExtensions {
 public:
  /// The published game data; throws std::logic_error when none is published yet.
  static const GameData& Data();

  static const GameData::TransactionRule& Rules(UnitType type);
  static const std::string& BuildingIcon(UnitType type);
  static const ToolDatabase::ToolData& ToolBaseData(ToolType type);
  static const ResourceDatabase::ResourceData& ResourceBaseData(ResourceType type);
  static const PickableDatabase::PickableData& PickableBaseData(PickableType type);
  /// Row `level − 1`.
  static const HouseDatabase::HouseData& HouseBaseData(int level);
  /// Best tool of the room's age: room type N is the room of level N + 1.
  static ToolType MaxToolType(RoomType roomType);
  static const OutpostDatabase::OutpostData& OutPostBaseData(OutpostType type);
  static const EffigyDatabase::EffigyData& EffigyBaseData(EffigyType type);
  static const FarmDatabase::FarmData& FarmBaseData(FarmType type);
  static const BarrackDatabase::BarrackData& BarrackBaseData(BarrackType type);
  static const RoomDatabase::RoomData& RoomBaseData(RoomType type);
  /// The row of the enemy carrying `toolType`.
  static const EnemyDatabase::EnemyData& EnemyBaseData(ToolType toolType);
  static const CollectableDatabase::CollectablelData& CollectableBaseData(CollectableType type);
  static const CreatureDatabase::CreatureData& CreatureBaseData(CreatureType type);
  /// `levels[level − 1]`, unclamped (see `GameData::GetLevel` for the clamped read).
  static const ::LevelData& LevelData(int level);
  static const ::LevelVisualData& LevelVisualData(int level);

  static InteractionType InteractionTypeOfPlayerTool(UnitType type);
  static InteractionType InteractionTypeOfEnemyTool(UnitType type);
  static InteractionType InteractionTypeOfMinionTool(UnitType type);
  static UnitBool FightStartSync(UnitType type);
  static InteractionType InteractionDispatchAnimation(UnitType type);

  /// `infinityColor` below 1, otherwise `level2Color[value − 1]` of the published visual data.
  static glm::vec4 LevelColor(int value);
  static glm::vec4 LevelColor(const VisualData& visual, int value);

  /// "-10000 <before the era>" for negative years, "0 <of the era>" otherwise; the era words are
  /// the localised texts of "gongyuanqian" and "gongyuanhou".
  static std::string Time2AgeName(int time, const std::function<std::string(std::string_view key)>& localize);
  /// The same in the game's current language.
  static std::string Time2AgeName(int time);
};

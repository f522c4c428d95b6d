/*
 * Turns a level or an enum value into its row in the published game data, or into its entry in one
 * of the data's maps. Each lookup fetches the data through one accessor that throws while nothing
 * is published, then goes through a shared checked helper, one for row tables and one for maps.
 * Rows come back as references into the published tables, so they hold only as long as that data
 * stays alive and its tables are not resized. The colour and age-name helpers at the end also come
 * in a form that takes its visual data or its localiser from the caller.
 */
#include "game/foundation/GameDataExtensions.h"

#include <stdexcept>

#include "game/foundation/SSingleton.h"
#include "game/ui/LocalizationLanguage.h"

namespace {

template <class Row>
const Row& RowAt(const std::vector<Row>& rows, int index, const char* table) {
  // Negatives are tested before the cast, which would turn -1 into a huge unsigned number. With
  // five rows, 0 to 4 pass and 5 throws; an empty table throws for any index.
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) {
    throw std::out_of_range(std::string(table) + ": no row " + std::to_string(index) + " (the table has " +
                            std::to_string(rows.size()) + " rows)");
  }
  return rows[static_cast<std::size_t>(index)];
}

// Uses find because the map is const and a missing key must be reported, not filled with a
// default. The key type needs an EnumName overload for the message.
template <class K, class V>
V ValueOf(const std::map<K, V>& dictionary, K key, const char* table) {
  auto it = dictionary.find(key);
  if (it == dictionary.end()) {
    throw std::out_of_range(std::string(table) + ": no entry for '" + std::string(EnumName(key)) + "'");
  }
  return it->second;
}

// The enumerator's number is the row index, so reordering an enum or its table's rows silently
// shifts the lookups that use it.
template <class E>
int Key(E value) {
  return static_cast<int>(value);
}

}  // namespace

const GameData& GameDataExtensions::Data() {
  // std::out_of_range derives from std::logic_error, so a handler for this error also catches the
  // failed lookups.
  if (!SSingleton<GameData>::THIS) throw std::logic_error("game data is read before it is published");
  return *SSingleton<GameData>::THIS;
}

const GameData::TransactionRule& GameDataExtensions::Rules(UnitType type) {
  return RowAt(Data().unitRules, Key(type), "unitRules");
}

const std::string& GameDataExtensions::BuildingIcon(UnitType type) { return Rules(type).buildingIcon; }

const ToolDatabase::ToolData& GameDataExtensions::ToolBaseData(ToolType type) {
  return RowAt(Data().toolDatabase.datas, Key(type), "toolDatabase");
}

const ResourceDatabase::ResourceData& GameDataExtensions::ResourceBaseData(ResourceType type) {
  return RowAt(Data().resourceDatabase.datas, Key(type), "resourceDatabase");
}

const PickableDatabase::PickableData& GameDataExtensions::PickableBaseData(PickableType type) {
  return RowAt(Data().pickableDatabase.datas, Key(type), "pickableDatabase");
}

const HouseDatabase::HouseData& GameDataExtensions::HouseBaseData(int level) {
  // Level 1 reads row 0. Level 0 throws, and the message names the computed row, -1, not the
  // level.
  return RowAt(Data().houseDatabase.datas, level - 1, "houseDatabase");
}

ToolType GameDataExtensions::MaxToolType(RoomType roomType) {
  // No subtraction here: the room type with value 0 reads the same row as HouseBaseData(1).
  return RowAt(Data().houseDatabase.datas, Key(roomType), "houseDatabase").maxToolType;
}

const OutpostDatabase::OutpostData& GameDataExtensions::OutPostBaseData(OutpostType type) {
  return RowAt(Data().outpostDatabase.datas, Key(type), "outpostDatabase");
}

const EffigyDatabase::EffigyData& GameDataExtensions::EffigyBaseData(EffigyType type) {
  return RowAt(Data().effigyDatabase.datas, Key(type), "effigyDatabase");
}

const FarmDatabase::FarmData& GameDataExtensions::FarmBaseData(FarmType type) {
  return RowAt(Data().farmDatabase.datas, Key(type), "farmDatabase");
}

const BarrackDatabase::BarrackData& GameDataExtensions::BarrackBaseData(BarrackType type) {
  return RowAt(Data().barrackDatabase.datas, Key(type), "barrackDatabase");
}

const RoomDatabase::RoomData& GameDataExtensions::RoomBaseData(RoomType type) {
  return RowAt(Data().roomDatabase.datas, Key(type), "roomDatabase");
}

const EnemyDatabase::EnemyData& GameDataExtensions::EnemyBaseData(ToolType toolType) {
  // Rows follow the order of ToolType, not an enemy enum.
  return RowAt(Data().enemyDatabase.datas, Key(toolType), "enemyDatabase");
}

const CollectableDatabase::CollectablelData& GameDataExtensions::CollectableBaseData(CollectableType type) {
  return RowAt(Data().collectableDatabase.datas, Key(type), "collectableDatabase");
}

const CreatureDatabase::CreatureData& GameDataExtensions::CreatureBaseData(CreatureType type) {
  return RowAt(Data().creatureDatabase.datas, Key(type), "creatureDatabase");
}

// The return type stands before the class qualifier, so it still means the global struct and not
// this method of the same name.
const LevelData& GameDataExtensions::LevelData(int level) { return RowAt(Data().levels, level - 1, "levels"); }

const LevelVisualData& GameDataExtensions::LevelVisualData(int level) { return LevelData(level).visualData; }

InteractionType GameDataExtensions::InteractionTypeOfPlayerTool(UnitType type) {
  return ValueOf(Data().playerToolType2InteractionTypeDic, type, "playerToolType2InteractionTypeDic");
}

InteractionType GameDataExtensions::InteractionTypeOfEnemyTool(UnitType type) {
  return ValueOf(Data().enemyToolType2InteractionTypeDic, type, "enemyToolType2InteractionTypeDic");
}

InteractionType GameDataExtensions::InteractionTypeOfMinionTool(UnitType type) {
  return ValueOf(Data().minionToolType2InteractionTypeDic, type, "minionToolType2InteractionTypeDic");
}

UnitBool GameDataExtensions::FightStartSync(UnitType type) {
  return ValueOf(Data().fightStartSyncSettings, type, "fightStartSyncSettings");
}

InteractionType GameDataExtensions::InteractionDispatchAnimation(UnitType type) {
  return ValueOf(Data().dispatchAnimationSettings, type, "dispatchAnimationSettings");
}

glm::vec4 GameDataExtensions::LevelColor(int value) { return LevelColor(Data().gameVisualData, value); }

glm::vec4 GameDataExtensions::LevelColor(const VisualData& visual, int value) {
  // Zero and negatives stop here, so the index below is never negative: 3 reads entry 2, and a
  // value past the last colour throws.
  if (value < 1) return visual.infinityColor;
  return RowAt(visual.level2Color, value - 1, "gameVisualData.level2Color");
}

std::string GameDataExtensions::Time2AgeName(int time,
                                             const std::function<std::string(std::string_view key)>& localize) {
  // Year 0 falls to the other branch and gets no sign.
  if (time < 0) {
    // Magnitude through long long so that the most negative int keeps its digits.
    std::string text = "-";
    text += std::to_string(-static_cast<long long>(time));
    return text + " " + localize("gongyuanqian");
  }
  return std::to_string(time) + " " + localize("gongyuanhou");
}

std::string GameDataExtensions::Time2AgeName(int time) {
  // The language is looked up on each call, so a text built earlier keeps its old wording after a
  // language change.
  return Time2AgeName(time, [](std::string_view key) { return LocalizationLanguage::THIS().GetText(key); });
}

/*
 * Holds the content loader and the lookups over its data to their rules: derived numbers, clamping
 * and the text of authoring errors. Rows are parsed from JSON through a DataReader, while small
 * guards swap process-wide pointers and put them back when a test ends. The loader tests copy the
 * shipped content folder to a temporary place, damage the copy, load it and search the joined
 * errors. Lookups that take no data argument read the published GameData, so a test must publish
 * its data before calling them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/RemoteConfigStore.h"
#include "game/foundation/DVR.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameDataCheck.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/units/PickableType.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A row read from authored JSON, so private authored fields (require, hp, runSpeed) are set the
// way content sets them.
template <class Row>
Row RowFrom(const nlohmann::json& value) {
  DataReader reader("test.json");
  Row row;
  Read(DataNode(reader, &value, ""), row);
  // EXPECT, not ASSERT, because a fatal check cannot be used in a function that returns a value.
  // The message is evaluated only on failure, so front() is not called on an empty list when the
  // read went well.
  EXPECT_TRUE(reader.Ok()) << reader.Errors().front();
  return row;
}

// Publishes `data` for the lookups while alive.
struct Published {
  explicit Published(GameData& data) {
    // Remembers the pointer that was there, so nested guards unwind in order. Nothing is owned or
    // copied: data must outlive the guard, which holds in the tests because it is declared first
    // and so destroyed last.
    previous = SSingleton<GameData>::THIS;
    SSingleton<GameData>::THIS = &data;
  }
  ~Published() { SSingleton<GameData>::THIS = previous; }
  GameData* previous;
};

// Points the tunable values at a private store while alive.
struct ScopedRemoteStore {
  // The member store is constructed before this body runs and destroyed after the destructor's
  // body, so DVR is never left pointing at a dead store. Values delivered during one test are gone
  // for the next.
  ScopedRemoteStore() { DVR::UseStore(&store); }
  ~ScopedRemoteStore() { DVR::UseStore(nullptr); }
  engine::RemoteConfigStore store;
};

nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

void WriteJson(const fs::path& path, const nlohmann::json& value) { std::ofstream(path) << value.dump(2); }

}  // namespace

TEST(GameDataDerivedValues, RoundTruncatesOrCeilsTheSinglePrecisionProduct) {
  struct Case {
    float multiplier;
    int require;
    int expected;
  };
  // Separates truncation from rounding: 1.5 x 15 is 22.5 and must give 22, and 0.5 x 3 is 1.5 and
  // must give 1, where rounding would give 2. A whole product such as 2 x 285 must stay 570.
  for (const Case& c : {Case{1.5f, 15, 22}, Case{0.333f, 100, 33}, Case{1.0f, 100, 100}, Case{2.0f, 285, 570},
                        Case{0.5f, 3, 1}}) {
    const auto tool = RowFrom<ToolDatabase::ToolData>({{"require", c.require}});
    EXPECT_EQ(tool.Required(c.multiplier), c.expected) << c.multiplier << " x " << c.require;
  }

  struct HealthCase {
    double multiplier;
    int hp;
    int expected;
  };
  // 1.01 x 100 is 101.00000000000001 in double; narrowed to float first it is exactly 101.
  for (const HealthCase& c : {HealthCase{1.01, 100, 101}, HealthCase{1.0, 10, 10}, HealthCase{1.5, 7, 11},
                              HealthCase{0.1, 1, 1}}) {
    // Health rounds up where Required rounds down: 1.5 x 7 is 10.5 and gives 11, and 0.1 x 1 still
    // gives 1, so a small positive multiplier does not leave a one-point enemy at zero.
    const auto enemy = RowFrom<EnemyDatabase::EnemyData>({{"hp", c.hp}});
    EXPECT_EQ(enemy.Health(c.multiplier), c.expected) << c.multiplier << " x " << c.hp;
  }

  const auto creature = RowFrom<CreatureDatabase::CreatureData>({{"runSpeed", 170.0}});
  EXPECT_EQ(creature.RunSpeed(1.1), 1.1f * 170.0f);
}

TEST(GameDataDerivedValues, TunableValuesHaveTheirDefaultsAndARemoteValueIsSeenAtTheNextRead) {
  ScopedRemoteStore remote;
  EXPECT_EQ(DVR::CommonChestPrice()->Value(), 6);
  EXPECT_EQ(DVR::GoodChestPrice()->Value(), 8);
  EXPECT_EQ(DVR::RareChestPrice()->Value(), 10);
  EXPECT_TRUE(DVR::RvPopupEnabled()->Value());
  EXPECT_EQ(DVR::EconomyMultiplierAge3()->Value(), 1.0);

  const auto enemy = RowFrom<EnemyDatabase::EnemyData>({{"hp", 100}});
  const auto creature = RowFrom<CreatureDatabase::CreatureData>({{"runSpeed", 150.0}});
  const auto kept = DVR::EnemyHealth();
  EXPECT_EQ(enemy.Health(), 100);
  EXPECT_EQ(creature.RunSpeed(), 150.0f);

  // The rows are not rebuilt: Health() and RunSpeed() without an argument fetch their multiplier
  // at the call. 1.01 turns 100 into 101, and 2.0 turns 150 into 300.
  remote.store.Deliver(DVR::kEnemyHealth, 1.01);
  remote.store.Deliver(DVR::kCreatureSpeed, 2.0);
  EXPECT_EQ(enemy.Health(), 101);
  EXPECT_EQ(creature.RunSpeed(), 300.0f);
  EXPECT_EQ(kept->Value(), 1.01) << "a holder kept from before sees the delivered value";
}

TEST(GameDataLookups, GetLevelClampsOnlyAtTheTopAndColoursAndAgeNamesFollowTheirRules) {
  GameData data;
  data.levels.resize(3);
  for (int i = 0; i < 3; ++i) data.levels[static_cast<std::size_t>(i)].visualData.time = 100 * (i + 1);
  EXPECT_EQ(data.GetLevel(1).visualData.time, 100);
  EXPECT_EQ(data.GetLevel(3).visualData.time, 300);
  // Level numbers start at 1, so 3 is the last row; 6 is past the end and falls back to that row,
  // still 300.
  EXPECT_EQ(data.GetLevel(3 + 3).visualData.time, 300);

  data.gameVisualData.infinityColor = glm::vec4(0, 1, 1, 1);
  data.gameVisualData.level2Color = {glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 1)};
  // Zero and negative levels take the infinity colour; from 1 up, the level minus one indexes
  // level2Color. With two colours authored, level 3 has none and throws instead of clamping.
  EXPECT_EQ(GameDataExtensions::LevelColor(data.gameVisualData, 0), data.gameVisualData.infinityColor);
  EXPECT_EQ(GameDataExtensions::LevelColor(data.gameVisualData, -2), data.gameVisualData.infinityColor);
  EXPECT_EQ(GameDataExtensions::LevelColor(data.gameVisualData, 1), data.gameVisualData.level2Color[0]);
  EXPECT_THROW(GameDataExtensions::LevelColor(data.gameVisualData, 3), std::out_of_range);

  const auto localize = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  // The sign of the year picks the key, and zero falls on the gongyuanhou side. The number is
  // printed with its minus sign, and the localised word follows after a space.
  EXPECT_EQ(GameDataExtensions::Time2AgeName(-10000, localize), "-10000 <gongyuanqian>");
  EXPECT_EQ(GameDataExtensions::Time2AgeName(0, localize), "0 <gongyuanhou>");
  EXPECT_EQ(GameDataExtensions::Time2AgeName(1500, localize), "1500 <gongyuanhou>");

  data.gameVisualData.globalResourceIconInsers = {"a", "b"};
  EXPECT_EQ(data.gameVisualData.GlobalIconInser(0), "a");
  EXPECT_EQ(data.gameVisualData.GlobalIconInser(9), "b");

  // Row lookups never clamp: a key beyond a table is reported, not read from past its end.
  Published published(data);
  EXPECT_THROW(GameDataExtensions::HouseBaseData(1), std::out_of_range);
  EXPECT_EQ(GameDataExtensions::LevelData(2).visualData.time, 200);
  // GetLevel(6) above fell back to the last row, but this lookup throws one past it. Code that
  // relies on the fallback must call GetLevel itself.
  EXPECT_THROW(GameDataExtensions::LevelData(4), std::out_of_range);
}

TEST(GameDataLookups, CachePairsEachMemberWithThePoolOfItsName) {
  // Starts with a wrong pair, Resource1 to Image, so the test also shows that Cache overwrites
  // entries already in the map instead of just adding absent ones.
  std::map<ResourceType, Pool> pools{{ResourceType::Resource1, Pool::Image}};
  GameData::Cache(pools);
  EXPECT_EQ(pools.at(ResourceType::Resource1), Pool::Resource1);
  EXPECT_EQ(pools.at(ResourceType::ResourceRV5), Pool::ResourceRV5);
  EXPECT_EQ(pools.at(ResourceType::Resource21), Pool::Resource21);
  std::map<PickableType, Pool> goods;
  GameData::Cache(goods);
  EXPECT_EQ(goods.at(PickableType::Pickable5), Pool::Pickable5);
  EXPECT_FALSE(goods.contains(PickableType::Pickable6)) << "no pool is named Pickable6";
}

TEST(GameDataContent, ShippedContentLoadsWholeAndItsLookupsAnswer) {
  GameDataLoad load = GameData::LoadFrom(GameData::DefaultContentDir());
  // Must be fatal: data below is a reference into load, and a failed load has no object behind it.
  ASSERT_TRUE(load.Ok()) << (load.errors.empty() ? "no data" : load.errors.front());
  GameData& data = *load.data;

  EXPECT_EQ(data.levels.size(), 10u);
  EXPECT_EQ(data.toolDatabase.datas.size(), 31u);
  EXPECT_EQ(data.unitRules.size(), 19u);
  ASSERT_GE(data.houseDatabase.datas.size(), 5u);
  EXPECT_EQ(data.houseDatabase.datas[4].maxToolType, ToolType::Tool25);
  EXPECT_EQ(data.defaultSaveData.level, 1);
  ASSERT_TRUE(data.defaultSaveData.playerData);
  EXPECT_EQ(data.saberPlayerData.toolType, ToolType::ToolSaber);

  Published published(data);
  data.Init();
  EXPECT_EQ(SSingleton<VisualData>::THIS, &data.gameVisualData);
  // After Init this pointer aims inside load, and Published restores just the GameData pointer.
  // Without clearing it by hand, later tests would see an address that dies with this test.
  SSingleton<VisualData>::THIS = nullptr;
  EXPECT_EQ(GameDataExtensions::MaxToolType(RoomType::Room1), ToolType::Tool5);
  EXPECT_EQ(GameDataExtensions::HouseBaseData(2).minToolType, ToolType::Tool5);
  EXPECT_EQ(GameDataExtensions::InteractionTypeOfPlayerTool(UnitType::Resource), InteractionType::Attack);
  const auto& receivers = GameDataExtensions::Rules(UnitType::Player).canDoTransactionWith;
  EXPECT_NE(std::find(receivers.begin(), receivers.end(), UnitType::Room), receivers.end());
  const auto localize = [](std::string_view key) { return std::string(key); };
  EXPECT_EQ(GameDataExtensions::LevelVisualData(1).AgeTime(localize), "-10000 gongyuanqian");
}

TEST(GameDataContent, ADataErrorNamesTheFileTheKeyPathAndTheProblem) {
  struct Case {
    const char* file;
    const char* pointer;
    nlohmann::json value;
    const char* expected;
    bool erase = false;  // remove the member instead of setting it
  };
  // Two cases worked through: a unit moved to (30, 0, 40) is sqrt(900 + 1600) = 50 from the
  // centre, and the portal at z -10.7 lies beside a way that runs from x 0.1 at z -6.9 to x 0 at z
  // -28; there the way's x is about 0.08, so the gap prints as 0.1. The text for houseLevel 99
  // ends in a newline, so that message must stop right after the range. The indexes depend on the
  // shipped files: reordering rows or units there moves the edit to another object.
  const Case cases[] = {
      {"data/ToolDatabase.json", "/rows/3/baseCapacity", "ten",
       "content/data/ToolDatabase.json: rows[3].baseCapacity: expected a number"},
      {"data/ToolDatabase.json", "/rows/2/requir", 5, "content/data/ToolDatabase.json: rows[2].requir: unknown key"},
      {"data/HouseDatabase.json", "/rows/2/minToolType", "Tool9",
       "content/data/HouseDatabase.json: rows[2].minToolType: the age must start with the previous age's maximum Tool10"},
      {"data/ResourceDatabase.json", "/rows/4/requiredTool", "Tool99",
       "content/data/ResourceDatabase.json: rows[4].requiredTool: unknown name 'Tool99'"},
      {"data/CreatureDatabase.json", "/rows/0/panic", "DinoPanik",
       "content/data/CreatureDatabase.json: rows[0].panic: unknown name 'DinoPanik'"},
      {"levels/Level2.json", "/roomData/roomType", 12, "content/levels/Level2.json: roomData: does not fit"},
      {"levels/Level2.json", "/legacyRoomDatas",
       nlohmann::json::array({{{"newPosition", {0, 0, 0}}, {"newVisionRange", {1, 2}}, {"subMax", 0}},
                              {{"newPosition", {1, 0, 0}}, {"newVisionRange", {1, 2}}, {"subMax", 0}}}),
       "content/levels/Level2.json: legacyRoomDatas: 2 legacy rooms, but level 2 follows only 1 world"},
      {"levels/Level1.json", "/worldShallowData/unitDatas/0/position", {{"x", 30.0}, {"y", 0.0}, {"z", 40.0}},
       "content/levels/Level1.json: worldShallowData.unitDatas[0].position: stands 50.000000 from the centre, off the island"},
      {"GameData.json", "/enemyToolType2InteractionTypeDic/Dragon", nullptr,
       "content/GameData.json: enemyToolType2InteractionTypeDic: no entry for 'Dragon'", true},
      {"GameData.json", "/levels/1", "../outside.json", "content/GameData.json: levels[1]: expected a relative path"},
      {"data/UnitRules.json", "/rows/18", nullptr, "content/data/UnitRules.json: rows[18]: expected an object"},
      {"data/EffigyDatabase.json", "/rows/5", {{"reward", 1}}, "content/data/EffigyDatabase.json: rows: 6 rows, but there are only 5 keys"},
      // Numbers that divide, last, hold or cost something are above zero; counts are not negative.
      {"data/FarmDatabase.json", "/rows/0/secondPerSpawn", 0,
       "content/data/FarmDatabase.json: rows[0].secondPerSpawn: must be above 0 (seconds between two goods), not 0"},
      {"data/ToolDatabase.json", "/rows/2/require", -5, "content/data/ToolDatabase.json: rows[2].require: must be above 0"},
      {"data/EnemyDatabase.json", "/rows/1/hp", 0, "content/data/EnemyDatabase.json: rows[1].hp: must be above 0"},
      {"data/ResourceDatabase.json", "/rows/7/capacity", 0, "content/data/ResourceDatabase.json: rows[7].capacity: must be above 0"},
      {"data/CreatureDatabase.json", "/rows/3/fragmentCount", -1,
       "content/data/CreatureDatabase.json: rows[3].fragmentCount: must not be negative"},
      {"data/UnitRules.json", "/rows/0/healDuration", 0, "content/data/UnitRules.json: rows[0].healDuration: must be above 0"},
      {"GameData.json", "/deploySettings/deployPercentagePerInterval", 0.0,
       "content/GameData.json: deploySettings.deployPercentagePerInterval: must be above 0"},
      {"levels/Level4.json", "/visualData/radius", -50.0, "content/levels/Level4.json: visualData.radius: must be above 0"},
      // A number of a saved-record template that picks a table row stays inside the table.
      {"levels/Level3.json", "/worldShallowData/houseLevel", 99,
       "content/levels/Level3.json: worldShallowData.houseLevel: level 99 is outside 1 to 10\n"},
      {"levels/SaberLevel.json", "/worldShallowData/houseLevel", 0,
       "content/levels/SaberLevel.json: worldShallowData.houseLevel: level 0 is outside 1 to 10"},
      {"levels/Level2.json", "/roomData/subCurrent", -3, "content/levels/Level2.json: roomData.subCurrent: -3 is below 0"},
      // The exit portal stands out of the way between the nodes and the base (in the middle of the
      // first age's lane it took the hero on to the next age before the room's farms were built).
      {"levels/Level1.json", "/worldShallowData/unitDatas/32/position", {{"x", 0.0}, {"y", 0.0}, {"z", -10.7}},
       "content/levels/Level1.json: worldShallowData.unitDatas[32].position: the exit portal stands 0.1 from the way "
       "between the node at (0.1, -6.9) and the base at (0.0, -28.0); an open portal takes the hero who walks in, so it "
       "must stand at least 4.0 off every way from a node to the room and its buildings"},
      // A room's farm or barrack opens at an authored level.
      {"levels/Level2.json", "/roomData/buildings/1/usableAt", 12,
       "content/levels/Level2.json: roomData.buildings[1].usableAt: level 12 is not authored (1 to 10)"},
      // Filled, an unlocker gives way to a building that stands in its place.
      {"levels/Level1.json", "/roomData/buildings/2/unlockedBuildingData", nullptr,
       "content/levels/Level1.json: roomData.buildings[2].unlockedBuildingData: an unlocker must unlock a farm or a barrack"},
      {"levels/Level3.json", "/roomData/buildings/2/unlockedBuildingData/position", {{"x", 4.0}, {"y", 0.0}, {"z", -9.5}},
       "content/levels/Level3.json: roomData.buildings[2].unlockedBuildingData.position: the unlocked building must stand "
       "where its unlocker stands"},
      {"save/DefaultSaveData.json", "/playerData/key", -1, "content/save/DefaultSaveData.json: playerData.key: -1 is below 0"},
  };
  for (const Case& c : cases) {
    TempFolder temp;
    const fs::path content = temp / "content";
    fs::copy(GameData::DefaultContentDir(), content, fs::copy_options::recursive);
    nlohmann::json doc = ReadJson(content / c.file);
    const nlohmann::json::json_pointer pointer(c.pointer);
    if (c.erase) {
      // Erasing differs from writing null: the key itself must be gone for the no-entry message.
      // The parent is looked up first because erase works on the object that holds the member.
      doc[pointer.parent_pointer()].erase(pointer.back());
    } else {
      // Indexing a non-const document by pointer also creates what is not there. The unknown key
      // requir and the sixth effigy row, at index 5, come into being this way.
      doc[pointer] = c.value;
    }
    WriteJson(content / c.file, doc);

    GameDataLoad load = GameData::LoadFrom(content);
    EXPECT_FALSE(load.Ok()) << c.file << c.pointer;
    EXPECT_EQ(load.data, nullptr);
    std::string all;
    for (const auto& e : load.errors) all += e + "\n";
    // Searches the joined text, since one edit may upset several checks and the order of the
    // messages is not part of the rule.
    EXPECT_NE(all.find(c.expected), std::string::npos) << "expected '" << c.expected << "' in:\n" << all;
  }
}

TEST(GameDataContent, AMissingOrBrokenFileIsNamed) {
  TempFolder temp;
  const fs::path content = temp / "content";
  fs::copy(GameData::DefaultContentDir(), content, fs::copy_options::recursive);
  // Two different faults in one load, a removed file and one cut off in mid-array. Both must be
  // named, so loading has to go on after the first file that fails.
  fs::remove(content / "data/FarmDatabase.json");
  std::ofstream(content / "data/PickableDatabase.json") << "{\"rows\": [";

  GameDataLoad load = GameData::LoadFrom(content);
  ASSERT_FALSE(load.Ok());
  std::string all;
  for (const auto& e : load.errors) all += e + "\n";
  EXPECT_NE(all.find("content/data/FarmDatabase.json: cannot be opened"), std::string::npos) << all;
  EXPECT_NE(all.find("content/data/PickableDatabase.json: not valid JSON"), std::string::npos) << all;
}

TEST(GameDataContent, LanguageFilesMustHoldEveryUsedKeyInBothLanguages) {
  GameData data;
  data.levels.resize(1);
  data.levels[0].visualData.ageName = "shiqi";
  // Tells the checker which file a part of the data came from. The rest of the path completes the
  // message: levels[0] becomes content/levels/Level1.json, followed by visualData.ageName.
  data.sources["levels[0]"] = "content/levels/Level1.json";
  data.metaItemDatabase = {{"metaItems", {{{"title", "shijiezhi"}}}}};
  data.sources["metaItemDatabase"] = "content/items.json";
  TempFolder temp;
  const fs::path content = temp / "content";
  fs::create_directories(content / "localization");
  WriteJson(content / "localization/zh.json",
            {{"language", {{"shiqi", "石器"}, {"shijiezhi", "石戒指"}, {"lingqu", "领取"}, {"zhiyou", "只有"}}}});
  WriteJson(content / "localization/en.json", {{"language", {{"shijiezhi", "Stone Ring"}}}});
  const std::string_view codeKeys[] = {"lingqu"};

  const auto errors = CheckLocalizationFiles(data, content, codeKeys);
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  // Three Chinese entries have no English text (shiqi, lingqu, zhiyou), and two keys in use, shiqi
  // and lingqu, are reported again where they are used: 3 + 2 = 5.
  EXPECT_EQ(errors.size(), 5u) << all;
  EXPECT_NE(all.find("content/localization/zh.json: language.zhiyou: no English text"), std::string::npos) << all;
  EXPECT_NE(all.find("content/levels/Level1.json: visualData.ageName: localisation key 'shiqi' is missing from en.json"),
            std::string::npos)
      << all;
  // A key the code names is checked like one the content names.
  EXPECT_NE(all.find("game/ui/TextKeys.h: kCodeKeys: localisation key 'lingqu' is missing from en.json"),
            std::string::npos)
      << all;
}

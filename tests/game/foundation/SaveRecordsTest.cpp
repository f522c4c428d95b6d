/*
 * Checks how save records turn into text and back, without the save manager. Some tests build a
 * graph of houses, rooms and units, write it and compare what is read back; others feed
 * hand-written text to the reader to pin down what it tolerates, what it drops with a note and
 * what it refuses. Records refer to each other by id through a $refs table, which is how concrete
 * classes and shared objects survive a round trip. The record classes have to be registered before
 * any read or write, and the fixture does this for each test.
 */
#include "game/foundation/SaveRecords.h"

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/serialization/Serializer.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/WorldSaveData.h"
#include "game/units/BarrackData.h"
#include "game/units/FarmData.h"
#include "game/units/MinionData.h"
#include "game/units/ResourceData.h"
#include "game/units/UnlockerData.h"

namespace es = engine::serialization;

namespace {
class SaveRecordsTest : public testing::Test {
 protected:
  // Runs before every test of the fixture, so RegisterSaveRecords has to tolerate being called
  // repeatedly in one process.
  void SetUp() override { RegisterSaveRecords(); }
};

// The house's room holds a farm with a product, a barrack whose worker is saved by reference,
// and an unlocker wrapping a second farm.
SaveData RoomWithBuildings() {
  // The values differ from one another and mostly from defaults, so that a field lost or swapped
  // on the way shows up when the record is read back.
  SaveData save;
  save.houseData = std::make_shared<HouseData>();
  save.houseData->maxToolTypeUnlocked = ToolType::Tool7;
  auto room = std::make_shared<RoomData>(glm::vec3(4.0f, 0.0f, -2.5f), RoomType::Room3);
  room->subCurrent = 17;
  room->missionIndex = 2;

  auto farm = std::make_shared<FarmData>(FarmType::Farm2);
  farm->production = 0.35f;
  farm->usableAt = 3;
  farm->pickables.push_back(std::make_shared<PickableData>(PickableType::PickableChest1, glm::vec3(1.0f), true));

  auto barrack = std::make_shared<BarrackData>(BarrackType::SkeletonBarrack2);
  barrack->deploy = 1;
  barrack->popped = true;
  barrack->characterData = std::make_shared<MinionData>(glm::vec3(0.5f, 0.0f, 0.5f), ToolType::Tool4, 9, true, 12.5f);

  auto wrapped = std::make_shared<FarmData>(FarmType::Farm3);
  wrapped->current = 5;
  auto unlocker = std::make_shared<UnlockerData>(wrapped);
  unlocker->current = 11;

  // The round-trip test looks the buildings up by index: farm 0, barrack 1, unlocker 2.
  room->buildings = {farm, barrack, unlocker};
  save.houseData->roomDatas.push_back(room);
  save.playerData = std::make_shared<PlayerData>();
  // Set to true so that its absence after loading means something; rated, next to it, is the
  // neighbour that must survive.
  save.accountData.PromptedRateForThisSession = true;
  save.accountData.rated = true;
  return save;
}

TEST_F(SaveRecordsTest, RoomBuildingsKeepTheirConcreteTypesAndFields) {
  const SaveData save = RoomWithBuildings();
  SaveData back;
  ASSERT_TRUE(es::Read(es::Write(save), back));
  ASSERT_TRUE(back.houseData);
  EXPECT_EQ(back.houseData->maxToolTypeUnlocked, ToolType::Tool7);
  ASSERT_EQ(back.houseData->roomDatas.size(), 1u);
  const RoomData& room = *back.houseData->roomDatas[0];
  EXPECT_EQ(room.type, UnitType::Room);
  EXPECT_EQ(room.roomType, RoomType::Room3);
  EXPECT_EQ(room.position, glm::vec3(4.0f, 0.0f, -2.5f));
  // RoomWithBuildings never sets this flag, so true comes from how a RoomData is constructed and
  // has to survive the trip too.
  EXPECT_TRUE(room.discovered);
  EXPECT_EQ(room.subCurrent, 17);
  EXPECT_EQ(room.missionIndex, 2);
  ASSERT_EQ(room.buildings.size(), 3u);

  // The list holds base pointers. A null result from the cast means that the reader made another
  // class than the one written.
  auto* farm = dynamic_cast<FarmData*>(room.buildings[0].get());
  ASSERT_NE(farm, nullptr);
  EXPECT_EQ(farm->farmType, FarmType::Farm2);
  // Compared exactly, although 0.35 has no exact binary form: the text must carry enough digits to
  // give back the very same float.
  EXPECT_EQ(farm->production, 0.35f);
  EXPECT_EQ(farm->usableAt, 3);
  ASSERT_EQ(farm->pickables.size(), 1u);
  EXPECT_EQ(farm->pickables[0]->pickableType, PickableType::PickableChest1);
  EXPECT_TRUE(farm->pickables[0]->ForceForeshadow());

  auto* barrack = dynamic_cast<BarrackData*>(room.buildings[1].get());
  ASSERT_NE(barrack, nullptr);
  EXPECT_EQ(barrack->barrackType, BarrackType::SkeletonBarrack2);
  EXPECT_EQ(barrack->deploy, 1);
  EXPECT_TRUE(barrack->popped);
  auto* minion = dynamic_cast<MinionData*>(barrack->characterData.get());
  ASSERT_NE(minion, nullptr);
  EXPECT_EQ(minion->type, UnitType::Minion);
  EXPECT_EQ(minion->toolType, ToolType::Tool4);
  EXPECT_EQ(minion->current, 9);
  EXPECT_EQ(minion->hp, 12.5f);

  auto* unlocker = dynamic_cast<UnlockerData*>(room.buildings[2].get());
  ASSERT_NE(unlocker, nullptr);
  EXPECT_EQ(unlocker->current, 11);
  EXPECT_EQ(unlocker->Max(), 20);
  // The wrapped farm is reachable only through the unlocker, so this follows a record nested two
  // references below the room.
  auto* wrapped = dynamic_cast<FarmData*>(unlocker->unlockedBuildingData.get());
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(wrapped->farmType, FarmType::Farm3);
  EXPECT_EQ(wrapped->current, 5);
}

TEST_F(SaveRecordsTest, PlayerFileUsesTheFieldNamesAndLeavesOutTheSessionFlag) {
  const std::string text = es::Write(RoomWithBuildings());
  // Parsed with the JSON library and not with es::Read, so a name that writer and reader both got
  // wrong would still be noticed.
  const auto json = nlohmann::json::parse(text);
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  // Sorting makes the comparison independent of the order in which the keys are stored.
  std::sort(keys.begin(), keys.end());
  // This is the complete set of top-level keys, so adding, renaming or removing a saved field of
  // SaveData needs a change here. Fields that RoomWithBuildings leaves unset, such as
  // globalPlayerData, are still expected as keys.
  const std::vector<std::string> expected{"$refs", "accountData", "analyticsData", "dummyInventoryData", "evloverCount",
                                          "farmMetaInventoryData", "globalPlayerData", "houseData", "level",
                                          "missionData", "onboardingData", "openFirstChectCount",
                                          "openSecondChectCount", "playerData", "settingsData",
                                          "workerMetaInventoryData"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(text.find("PromptedRateForThisSession"), std::string::npos);
  // This works only while no text inside the record contains a space or a line break of its own.
  EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << "compact output";

  SaveData back;
  ASSERT_TRUE(es::Read(text, back));
  EXPECT_TRUE(back.accountData.rated);
  // The flag was true when written and is false in the loaded record, so it lasts no longer than
  // the session.
  EXPECT_FALSE(back.accountData.PromptedRateForThisSession);
}

TEST_F(SaveRecordsTest, WorldUnitsSharingARecordShareItAfterLoading) {
  WorldSaveData world;
  world.saveID = 2;
  world.worldData = std::make_shared<WorldData>();
  auto farm = std::make_shared<FarmData>(FarmType::Farm1);
  auto resource = std::make_shared<ResourceData>(ResourceType::Resource4, true, 30, false);
  // Larger than 2^53, above which a double can't hold every integer. Near this value doubles lie
  // 128 apart, so a detour through floating point would change the last digits.
  resource->rebornAt = 638'400'000'000'000'123;
  // The same farm is listed directly and wrapped by the unlocker, giving one record with two
  // references to it.
  world.worldData->unitDatas = {farm, std::make_shared<UnlockerData>(farm), resource};

  WorldSaveData back;
  ASSERT_TRUE(es::Read(es::Write(world), back));
  EXPECT_EQ(back.saveID, 2);
  const auto& units = back.worldData->unitDatas;
  ASSERT_EQ(units.size(), 3u);
  // This compares pointers: an equal copy of the farm would not do.
  EXPECT_EQ(dynamic_cast<UnlockerData&>(*units[1]).unlockedBuildingData, units[0]);
  const auto& node = dynamic_cast<ResourceData&>(*units[2]);
  EXPECT_EQ(node.rebornAt, 638'400'000'000'000'123);
  EXPECT_EQ(node.current, 30);
  EXPECT_EQ(node.ModelPoolKey(), Pool::Resource4);
}

// A value of the right form that this build does not know (a member a newer build added) costs
// only what holds it: the list entry, or outside any list the field's value. Each drop is noted.
TEST_F(SaveRecordsTest, UnknownEnumerationValuesDropTheirListEntryOrKeepTheFieldsDefault) {
  SaveData save;
  // Five values are unknown here: record type 99, tool type 31, room type 12, item type 7 and farm
  // type 40. Everything else is valid, so each loss in the checks below can be traced to one of
  // them.
  es::ReadResult read = es::Read(
      R"({"level":4,"playerData":1,"houseData":2,)"
      R"("analyticsData":{"records":[{"type":0,"valueInt":3},{"type":99,"str":"NEW"},{"type":2,"valueInt":4}]},)"
      R"("globalPlayerData":3,"$refs":[{"$id":1,"$type":"Player.PlayerData","toolType":31,"key":5},)"
      R"({"$id":2,"$type":"House.HouseData","roomDatas":[{"roomType":0,"buildings":[6,7]},{"roomType":12}]},)"
      R"({"$id":3,"$type":"IUser.MetaGlobalPlayerData","metaCoins":9,"typeOrder":[3,7,0]},)"
      R"({"$id":6,"$type":"Farm.FarmData","farmType":1},)"
      R"({"$id":7,"$type":"Farm.FarmData","farmType":40}]})",
      save);
  // Unknown enumeration values do not make the read fail; they are reported through the notes.
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(save.level, 4);
  // The middle one of three entries is dropped and the later one moves up, so the value 4 is now
  // at index 1.
  ASSERT_EQ(save.analyticsData.records.size(), 2u);
  EXPECT_EQ(save.analyticsData.records[1].valueInt, 4);
  ASSERT_TRUE(save.playerData);
  // The player record sits in the $refs array, but that does not count as a list here. It is
  // reached from a plain field, so only toolType is lost and not the whole record.
  EXPECT_EQ(save.playerData->toolType, ToolType::Tool1) << "outside any list the field keeps its default";
  EXPECT_EQ(save.playerData->key, 5) << "and the rest of the record is read";
  ASSERT_EQ(save.houseData->roomDatas.size(), 1u);
  // The bad farm type is in record 7, which the buildings list refers to. The entry in buildings
  // goes, while the room around it and farm 6 stay.
  ASSERT_EQ(save.houseData->roomDatas[0]->buildings.size(), 1u) << "only the nearest list's entry goes";
  // From 3, 7, 0 the unknown 7 is left out and the order of the others is kept.
  EXPECT_EQ(save.globalPlayerData->typeOrder, (std::vector<MetaItemType>{MetaItemType::Bag, MetaItemType::Ring}));
  EXPECT_EQ(save.globalPlayerData->metaCoins, 9);

  // Paths inside a shared record start at its position in $refs, counted from 0, and not at its
  // $id: toolType of the record with id 1 is reported under $refs[0].
  const std::vector<std::string> expected = {
      "$refs[0].toolType: not a member of the enumeration (31); the field keeps its default",
      "$refs[1].roomDatas[1].roomType: not a member of the enumeration (12); the entry is dropped",
      "analyticsData.records[1].type: not a member of the enumeration (99); the entry is dropped",
      "typeOrder[1]",
  };
  // The notes are joined into one text, so the checks do not depend on the order in which they
  // were made.
  std::string notes;
  for (const std::string& note : read.notes) notes += note + "\n";
  // One note for each of the five unknown values.
  EXPECT_EQ(read.notes.size(), 5u) << notes;
  for (const std::string& part : expected) EXPECT_NE(notes.find(part), std::string::npos) << part << "\n" << notes;
  EXPECT_NE(notes.find("farmType: not a member of the enumeration (40); the entry is dropped"), std::string::npos) << notes;
}

TEST_F(SaveRecordsTest, ARecordLeftOutIsLeftOutWhereverItIsReferenced) {
  WorldSaveData world;
  // The list names record 2 twice, around record 3. Its resource type 77 is unknown, so both
  // references must disappear and only the farm remains.
  es::ReadResult read = es::Read(
      R"({"worldData":1,"$refs":[{"$id":1,"$type":"World.Data","unitDatas":[2,3,2]},)"
      R"({"$id":2,"$type":"Resource.ResourceData","type":2,"resourceType":77},)"
      R"({"$id":3,"$type":"Farm.FarmData","type":11}]})",
      world);
  ASSERT_TRUE(read) << read.error;
  const auto& units = world.worldData->unitDatas;
  ASSERT_EQ(units.size(), 1u);
  EXPECT_NE(dynamic_cast<FarmData*>(units[0].get()), nullptr);
  // An empty string means that the check found nothing wrong: the dropped entries left no gaps
  // behind in the list.
  EXPECT_EQ(CheckWorldSaveData(world), "");
  // The first note comes from the bad value itself, the second from the later reference to the
  // record that was already left out.
  ASSERT_EQ(read.notes.size(), 2u);
  EXPECT_NE(read.notes[1].find("unitDatas[2]: refers to id 2, which was left out"), std::string::npos) << read.notes[1];
}

TEST_F(SaveRecordsTest, ValuesOfTheWrongFormAreStillRefused) {
  struct Case {
    const char* text;
    const char* path;
  };
  // Here the form is wrong and not merely the value: a record of a class the field can't hold, a
  // number among booleans, an enumeration given by name instead of number, and 4294967296, which
  // is 2^32 and one too large even for an unsigned 32-bit integer. Nothing is converted or
  // defaulted; the whole read fails.
  const Case cases[] = {
      {R"({"playerData":1,"$refs":[{"$id":1,"$type":"Room.RoomData"}]})", "playerData: type 'Room.RoomData' does not fit"},
      {R"({"onboardingData":{"states":[true,1]}})", "onboardingData.states[1]"},
      {R"({"analyticsData":{"records":[{"type":"LevelStarted"}]}})", "analyticsData.records[0].type: expected an integer"},
      {R"({"level":4294967296})", "level: number out of range"},
  };
  for (const Case& c : cases) {
    SaveData back;
    es::ReadResult result = es::Read(c.text, back);
    EXPECT_FALSE(result) << c.text;
    // The message must name the place of the error, down to the list index.
    EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
  }
}
}  // namespace

namespace {
// The fuzzer's seeds are hand-written files of both kinds; they must stay loadable as the records
// change, or fuzzing would start from nothing.
TEST_F(SaveRecordsTest, TheSampleFilesOfTheFuzzSeedsLoad) {
  // The seeds are read from the source tree, whose path the build supplies as a macro.
  const std::string dir = std::string(AGEFORGE_SOURCE_DIR) + "/tests/fuzz/corpus/save_loader/";
  SaveData player;
  es::ReadResult read = es::Read(engine::Files::ReadWhole(dir + "player.json").value_or(""), player);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(CheckSaveData(player), "");
  // The two fields must point at the same object, since the seed refers to one record from both.
  EXPECT_EQ(player.farmMetaInventoryData, player.dummyInventoryData);
  WorldSaveData world;
  read = es::Read(engine::Files::ReadWhole(dir + "world.json").value_or(""), world);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(CheckWorldSaveData(world), "");
  // Adding or removing a unit in the seed file means changing this count as well.
  EXPECT_EQ(world.worldData->unitDatas.size(), 9u);
}
}  // namespace

namespace {
// Every record class, made fresh, writes and reads back to the same text: a field of a class that
// was never registered, or a base registered after its subclass, fails here before any save does.
TEST_F(SaveRecordsTest, EveryRecordClassRoundTripsFromItsDefaults) {
  int records = 0;
  for (const es::TypeInfo* type : es::TypeRegistry::Instance().All()) {
    // Types without a create function can't be made on their own. The prefix check also leaves out
    // names starting with "Test.", since the registry is shared by the whole process.
    if (type->create == nullptr || type->name.rfind("Test.", 0) == 0) continue;
    SCOPED_TRACE(type->name);
    ++records;
    // The object is handled as a void pointer, so the type information alone tells the writer and
    // the reader which fields it has.
    std::shared_ptr<void> object = type->create();
    std::string error;
    const std::string text = es::WriteRoot(*type, object.get(), &error);
    ASSERT_FALSE(text.empty()) << error;
    std::shared_ptr<void> back = type->create();
    es::ReadResult read = es::ReadRoot(text, *type, back.get());
    ASSERT_TRUE(read) << read.error;
    // With only a void pointer at hand the objects can't be compared directly, so their texts are.
    // All values are defaults, which checks the registration; the tests above cover changed
    // values.
    EXPECT_EQ(es::WriteRoot(*type, back.get(), nullptr), text);
  }
  // Guards against a registry in which the loop skipped everything and so checked nothing.
  EXPECT_GT(records, 0);
  for (const char* name : {"Minion.MinionData", "Farm.FarmData", "Room.RoomData", "Player.PlayerData"}) {
    const es::TypeInfo* type = es::TypeRegistry::Instance().Find(std::string_view(name));
    ASSERT_NE(type, nullptr) << name;
    // Unit.Data must be known as a base, or a list of units could not accept records of these
    // classes.
    EXPECT_TRUE(type->IsA(*es::TypeRegistry::Instance().Find(std::string_view("Unit.Data")))) << name;
  }
}
}  // namespace

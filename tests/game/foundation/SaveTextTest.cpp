// The text of the save files, byte for byte: a world and a player file holding every kind of
// record, shared and nested references, the awkward numbers (signed zero, non-finite values, the
// float extremes, the 64-bit stamps) and texts that need escaping or are not valid UTF-8 must come
// out exactly as the files in golden/ hold them, so that a faster writer can never change what a
// player's save folder holds. The files were made by the writer that built a document per field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "engine/Files.h"
#include "engine/serialization/Serializer.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/WorldSaveData.h"
#include "game/units/BarrackData.h"
#include "game/units/ChesterData.h"
#include "game/units/CollectableData.h"
#include "game/units/CreatureData.h"
#include "game/units/DragonData.h"
#include "game/units/EffigyData.h"
#include "game/units/EnemyData.h"
#include "game/units/FarmData.h"
#include "game/units/GunData.h"
#include "game/units/MinionData.h"
#include "game/units/PortalData.h"
#include "game/units/ResourceData.h"
#include "game/units/UnlockerData.h"
#include "game/world/OutpostData.h"

namespace es = engine::serialization;

namespace {
// Two entries are not stored as typed: 1.0e-45f becomes the smallest subnormal float, and 16777217
// is 2^24 + 1, which a float can't hold, so it becomes 16777216. Changing, adding or moving an
// entry changes both golden files.
constexpr float kAwkward[] = {-0.0f,
                              0.1f,
                              1.0e-45f,
                              std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::min(),
                              16777217.0f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              123456.789f,
                              -3.5f};
// Beyond the usual escapes there are control characters, a valid three-byte character, bytes that
// are never valid UTF-8, an encoded surrogate half and an empty text.
constexpr const char* kTexts[] = {"plain", "quote \" and \\ back", "tab\tline\nfeed\r\x01\x1f", "\xe6\xa0\x91 tree",
                                  "bad \xff\xc0\x80 bytes \xed\xa0\x80", ""};

// The index wraps around the ten values, so Awkward(12) is the same as Awkward(2).
float Awkward(int i) { return kAwkward[i % std::size(kAwkward)]; }
// Spot(4), for example, has the negated smallest normal float as x, 1.0 as y and, from index 7,
// NaN as z.
glm::vec3 Spot(int i) { return {Awkward(i), static_cast<float>(i) * 0.25f, Awkward(i + 3)}; }

// Everything follows from i, so the golden text can be reproduced. Farm(6) has farm type 0,
// infinite production, usableAt 18, current -6, a NaN wayTime and one pickable.
std::shared_ptr<FarmData> Farm(int i) {
  auto farm = std::make_shared<FarmData>(static_cast<FarmType>(i % 6));
  farm->production = Awkward(i);
  farm->usableAt = i * 3;
  farm->popped = i % 2 == 0;
  farm->current = -i;
  farm->wayTime = Awkward(i + 1);
  // Gives one to three pickables, so lists of different lengths appear in the text.
  for (int p = 0; p < i % 3 + 1; ++p)
    farm->pickables.push_back(std::make_shared<PickableData>(PickableType::Pickable2, Spot(p), p % 2 == 0));
  return farm;
}

// Nests records several levels deep: a room holds a barrack with its minion and an unlocker with a
// farm of its own, next to a plain farm.
std::shared_ptr<RoomData> Room(int r) {
  auto room = std::make_shared<RoomData>(Spot(r), static_cast<RoomType>(r));
  room->subCurrent = r * 7;
  room->missionIndex = r;
  auto barrack = std::make_shared<BarrackData>(BarrackType::SkeletonBarrack2);
  barrack->deploy = r;
  barrack->characterData = std::make_shared<MinionData>(Spot(r + 1), ToolType::Tool4, 9, true, Awkward(r + 2));
  room->buildings = {Farm(r), barrack, std::make_shared<UnlockerData>(Farm(r + 1))};
  return room;
}

WorldSaveData RichWorld() {
  WorldSaveData save;
  save.saveID = 2;
  save.worldData = std::make_shared<WorldData>();
  WorldData& world = *save.worldData;
  world.houseLevel = 3;
  world.killNum = 41;
  world.collectNum = -7;
  world.maxCollectLevel = 2;
  // Stands in the unit list four times, at 1, 8, 16 and 23, so the text has to refer to one record
  // from all four places.
  auto shared = std::make_shared<ResourceData>(static_cast<ResourceType>(3), true, 12, false);
  shared->rebornAt = 638'700'000'000'000'123;
  // Thirty units over fifteen cases make each case appear twice with different numbers. The order
  // of the units is part of the golden text.
  for (int i = 0; i < 30; ++i) {
    std::shared_ptr<UnitData> unit;
    switch (i % 15) {
      case 0: {
        auto node = std::make_shared<ResourceData>(static_cast<ResourceType>(i % 25), i % 2 == 0, 10 + i, i % 3 == 0);
        // The two stamps sit at the ends of the 64-bit range, where a detour through a double
        // would alter them.
        node->rebornAt = std::numeric_limits<std::int64_t>::max() - i;
        node->consumedAt = std::numeric_limits<std::int64_t>::min() + i;
        node->death = true;
        unit = node;
        break;
      }
      case 1: unit = shared; break;  // the same record twice
      case 2:
        unit = std::make_shared<EnemyData>(static_cast<ToolType>(i % 25), glm::vec2(Awkward(i), 2.0f), i, Spot(i),
                                           i % 4 == 0, Awkward(i + 5));
        break;
      case 3:
        unit = std::make_shared<CreatureData>(static_cast<CreatureType>(i % 15), glm::vec2(1.5f, Awkward(i)), 3, Spot(i),
                                              true, 12.25f);
        break;
      case 4: {
        auto outpost = std::make_shared<OutpostData>(static_cast<OutpostType>(i % 5));
        outpost->position = Spot(i);
        unit = outpost;
        break;
      }
      case 5: unit = std::make_shared<CollectableData>(static_cast<CollectableType>(i % 3), true, Spot(i), false); break;
      case 6: unit = Room(i); break;
      case 7: unit = Farm(i); break;
      case 8: unit = shared; break;
      case 9: {
        auto dragon = std::make_shared<DragonData>();
        dragon->tamed = true;
        dragon->center = Spot(i + 2);
        dragon->hp = Awkward(i);
        unit = dragon;
        break;
      }
      case 10: unit = std::make_shared<GunData>(); break;
      case 11: unit = std::make_shared<ChesterData>(); break;
      case 12: unit = std::make_shared<PortalData>(); break;
      case 13: {
        auto effigy = std::make_shared<EffigyData>();
        effigy->position = Spot(i);
        unit = effigy;
        break;
      }
      default: unit = std::make_shared<UnlockerData>(Farm(i)); break;
    }
    // Set after the switch, so it also hits the shared record each time it comes up. The last time
    // is i = 23, which leaves it discovered.
    unit->discovered = i % 2 == 1;
    world.unitDatas.push_back(unit);
  }
  return save;
}

SaveData RichPlayer() {
  SaveData save;
  save.houseData = std::make_shared<HouseData>();
  save.houseData->maxToolTypeUnlocked = ToolType::Tool7;
  for (int r = 0; r < 3; ++r) save.houseData->roomDatas.push_back(Room(r));
  save.playerData = std::make_shared<PlayerData>();
  save.playerData->position = Spot(4);
  save.playerData->hp = Awkward(7);
  save.playerData->killNum = 99;
  // Only the second of the four items gets a guid; the others show how untouched entries are
  // written.
  save.playerData->savedMetaInventoryData.equippedItems.resize(4);
  save.playerData->savedMetaInventoryData.equippedItems[1].guid = kTexts[3];
  save.playerData->savedMetaInventoryData.FinalBuffedValues = {Awkward(0), Awkward(1), Awkward(6)};
  save.globalPlayerData = std::make_shared<MetaGlobalPlayerData>();
  save.globalPlayerData->metaCoins = 1234567;
  // Each text goes through three different record classes, as a guid, a chest name and an
  // analytics text, so the escaping is checked in each of them.
  for (const char* text : kTexts) {
    save.globalPlayerData->unequippedItems.emplace_back();
    save.globalPlayerData->unequippedItems.back().guid = text;
    save.globalPlayerData->chestDatas.push_back(ChestData{text, {{1, 2}, {3, 4}}});
    save.analyticsData.records.push_back(AnalyticsRecord{AnalyticsRecordType::LevelStarted, text, -5});
  }
  // One record saved from two fields.
  save.workerMetaInventoryData = std::make_shared<SavedMetaInventoryData>();
  save.farmMetaInventoryData = save.workerMetaInventoryData;
  save.dummyInventoryData = std::make_shared<SavedMetaInventoryData>();
  save.level = 4;
  // Indexes without resizing, so it relies on a fresh record already holding at least four
  // onboarding states.
  save.onboardingData.states[3] = false;
  save.onboardingData.currentStep = 5;
  save.missionData.progress = {{1, 2}, {3, 40}};
  save.accountData.rated = true;
  return save;
}

// Returns nothing because the ASSERT macros need a void function. A failed one leaves only this
// function, and the calling test goes on.
void ExpectSameAsGolden(const std::string& name, const std::string& text) {
  const std::string path = std::string(AGEFORGE_SOURCE_DIR) + "/tests/game/foundation/golden/" + name;
  // With the variable set, the golden file in the source tree is overwritten first and then
  // compared with itself, so such a run proves nothing about the format. Set it only when the text
  // is meant to change.
  if (std::getenv("AGEFORGE_WRITE_GOLDEN") != nullptr) {
    ASSERT_TRUE(engine::Files::ReplaceAtomically(path, text));
  }
  const auto golden = engine::Files::ReadWhole(path);
  ASSERT_TRUE(golden) << path;
  // Equal sizes are required first, which keeps the index into the golden text in range in the
  // loop below.
  ASSERT_EQ(text.size(), golden->size()) << name;
  // Comparing byte by byte lets the message show the surroundings: a difference at byte 100 prints
  // the 80 bytes from 60 on.
  for (std::size_t i = 0; i < text.size(); ++i)
    ASSERT_EQ(text[i], (*golden)[i]) << name << " differs at byte " << i << ": ..." << text.substr(i < 40 ? 0 : i - 40, 80);
}

TEST(SaveText, ARichWorldAndPlayerAreWrittenByteForByteAsBefore) {
  RegisterSaveRecords();
  std::string error;
  const WorldSaveData world = RichWorld();
  ExpectSameAsGolden("rich-world.json", es::Write(world, &error));
  // A writer that met an unregistered class or another failure would report it here, even if the
  // text happened to match.
  EXPECT_EQ(error, "");
  ExpectSameAsGolden("rich-player.json", es::Write(RichPlayer(), &error));
  EXPECT_EQ(error, "");
  // Written twice, the same bytes: nothing of one write is left over for the next.
  EXPECT_EQ(es::Write(world), es::Write(world));
}

// A save snapshots its record in the frame and makes the text later: the text is the record's as
// it was when the snapshot was taken, whatever the game changed since.
TEST(SaveText, ASnapshotBecomesTheTextOfTheRecordAsItWasWhenTaken) {
  RegisterSaveRecords();
  WorldSaveData world = RichWorld();
  SaveData player = RichPlayer();
  // Taken before any change, as the text the snapshot has to give later.
  const std::string worldText = es::Write(world);
  std::optional<es::JsonTape> worldSnapshot = es::Snapshot(world);
  std::optional<es::JsonTape> playerSnapshot = es::Snapshot(player);
  ASSERT_TRUE(worldSnapshot && playerSnapshot);
  // The changes go through the same shared pointers that the snapshot was made from, so a snapshot
  // that kept pointers instead of values would show them.
  world.worldData->unitDatas.front()->position.x = 5.0f;
  world.worldData->unitDatas.pop_back();
  player.globalPlayerData->chestDatas.front().name = "renamed";
  player.analyticsData.records.clear();
  EXPECT_EQ(es::JsonWriter::Play(*worldSnapshot), worldText);
  // The player's snapshot is held against the golden file, which also ties the snapshot path to
  // the same bytes as a direct write.
  ExpectSameAsGolden("rich-player.json", es::JsonWriter::Play(*playerSnapshot));
  // Confirms that the changes above do alter the text; without this, the equal texts would prove
  // nothing.
  EXPECT_NE(es::Write(world), worldText);

  // A class that was never registered makes the snapshot itself fail with an empty result and a
  // message, so the failure is known before any text is made.
  struct Unregistered : UnitData {};
  world.worldData->unitDatas.push_back(std::make_shared<Unregistered>());
  std::string error;
  EXPECT_FALSE(es::Snapshot(world, &error));
  EXPECT_NE(error.find("class not registered"), std::string::npos) << error;
}

}  // namespace

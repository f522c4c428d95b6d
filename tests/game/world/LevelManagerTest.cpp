#include "game/world/LevelManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Log.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/guidance/AnalyticsManager.h"
#include "game/ui/EnvironmentCustomizer.h"
#include "game/world/World.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/TestServices.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Six ages: each level's room is Room<N>, its world record carries houseLevel N, its age name is
// "age<N>", and the house rows follow the shipped tool spans (five tools an age). Level 3 re-places
// the two earlier rooms.
std::unique_ptr<GameData> SixAges() {
  auto data = std::make_unique<GameData>();
  data->unitRules.resize(EnumCount<UnitType>());
  data->toolDatabase.datas.resize(EnumCount<ToolType>());
  data->levels.resize(6);
  for (int i = 0; i < 6; ++i) {
    LevelData& level = data->levels[static_cast<std::size_t>(i)];
    level.visualData.ageName = "age" + std::to_string(i + 1);
    level.visualData.radius = 30.0f + static_cast<float>(i);
    level.worldShallowData.houseLevel = i + 1;
    level.roomData.roomType = static_cast<RoomType>(i);
    level.roomData.position = glm::vec3(10.0f * static_cast<float>(i), 0.0f, 0.0f);
    HouseDatabase::HouseData row;
    row.minToolType = static_cast<ToolType>(i == 0 ? 0 : std::min(5 * i - 1, 24));
    row.maxToolType = static_cast<ToolType>(std::min(5 * i + 4, 24));
    data->houseDatabase.datas.push_back(row);
  }
  data->levels[2].legacyRoomDatas = {LevelData::RoomLegacyData(-5, 0, 1, 1, 2, 0),
                                     LevelData::RoomLegacyData(-6, 0, 2, 1, 2, 0)};
  return data;
}

std::shared_ptr<RoomData> Room(RoomType type, glm::vec3 position) { return std::make_shared<RoomData>(position, type); }

// A booted game past its opening cinematic, on the six ages above.
class Levels : public ::testing::Test {
 protected:
  void SetUp() override {
    auto preferences = std::make_unique<engine::MemoryPreferences>();
    preferences->SetInt(GameManager::CinematicVersionKey(), 1);
    host = GameHost::Assemble(engine::DataFolder(folder.Path()), SixAges(), std::move(preferences),
                              TestServices::Make().services, std::make_shared<engine::ManualClock>());
  }
  void TearDown() override {
    host.reset();
    LevelManager::CinematicLevel = false;
    LevelManager::currentWorldSaveData.reset();
  }
  SaveData& Save() { return *host->Saves().SaveData; }
  std::vector<std::shared_ptr<RoomData>>& Rooms() { return Save().houseData->roomDatas; }

  TempFolder folder;
  engine::ScopedLogCapture log;
  std::unique_ptr<GameHost> host;
};

TEST_F(Levels, FirstEntryAppendsTheWorldsRoomOnceAndPlacesTheHeroBesideTheRoomBefore) {
  Save().level = 2;
  Rooms() = {Room(RoomType::Room1, {3.0f, 0.0f, 7.0f})};
  Save().playerData->position = glm::vec3(9.0f);

  LevelManager::LoadCurrentWorld(false, false);
  ASSERT_EQ(Rooms().size(), 2u);
  EXPECT_EQ(Rooms()[1]->roomType, RoomType::Room2);
  EXPECT_EQ(Rooms()[1]->position, glm::vec3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(Save().playerData->position, glm::vec3(3.0f, 0.0f, 7.0f - 4.75f));
  // The appended room is the house's own record, not the authored one.
  EXPECT_NE(Rooms()[1].get(), &host->Data().levels[1].roomData);

  // Entering again: nothing is appended and the hero keeps its place.
  Save().playerData->position = glm::vec3(1.0f, 0.0f, 1.0f);
  LevelManager::LoadCurrentWorld(false, false);
  EXPECT_EQ(Rooms().size(), 2u);
  EXPECT_EQ(Save().playerData->position, glm::vec3(1.0f, 0.0f, 1.0f));
}

TEST_F(Levels, TheFirstWorldPlacesTheHeroBesideItsOnlyRoom) {
  Rooms().clear();
  Save().level = 1;
  LevelManager::LoadCurrentWorld(false, false);
  ASSERT_EQ(Rooms().size(), 1u);
  EXPECT_EQ(Save().playerData->position, glm::vec3(0.0f, 0.0f, -4.75f));
  EXPECT_EQ(World::THIS->SavedData(), LevelManager::currentWorldSaveData->worldData);
  EXPECT_EQ(LevelManager::MinToolOfWorld, ToolType::Tool1);
  EXPECT_EQ(LevelManager::MaxToolOfWorld, ToolType::Tool5);
}

TEST_F(Levels, EarlierRoomsTakeTheWorldsLegacyPositions) {
  Save().level = 3;
  Rooms() = {Room(RoomType::Room1, {1.0f, 0.0f, 1.0f}), Room(RoomType::Room2, {2.0f, 0.0f, 2.0f})};
  LevelManager::LoadCurrentWorld(false, false);
  ASSERT_EQ(Rooms().size(), 3u);
  EXPECT_EQ(Rooms()[0]->position, glm::vec3(-5.0f, 0.0f, 1.0f));
  EXPECT_EQ(Rooms()[1]->position, glm::vec3(-6.0f, 0.0f, 2.0f));
  EXPECT_EQ(Rooms()[2]->position, glm::vec3(20.0f, 0.0f, 0.0f));
  // The hero starts beside the previous world's room, at its new place.
  EXPECT_EQ(Save().playerData->position, glm::vec3(-6.0f, 0.0f, 2.0f - 4.75f));

  // A save that lacks earlier rooms (a level opened directly) only skips the extra entries.
  Rooms() = {Room(RoomType::Room1, {1.0f, 0.0f, 1.0f})};
  LevelManager::LoadCurrentWorld(false, false);
  ASSERT_EQ(Rooms().size(), 2u);
  EXPECT_EQ(Rooms()[0]->position, glm::vec3(-5.0f, 0.0f, 1.0f));
  EXPECT_EQ(Rooms()[1]->roomType, RoomType::Room3);
}

TEST_F(Levels, NextWorldWritesTheOldWorldsFileAndReadsOrCreatesTheNewOne) {
  Save().level = 3;
  Rooms() = {Room(RoomType::Room1, {}), Room(RoomType::Room2, {}), Room(RoomType::Room3, {})};
  LevelManager::LoadCurrentWorld(false, false);
  Save().evloverCount = 4;
  LevelManager::currentWorldSaveData->worldData->killNum = 7;

  LevelManager::LoadNextWorld(false);
  EXPECT_TRUE(std::filesystem::exists(host->Saves().WorldSavePath(2)));
  EXPECT_EQ(Save().level, 4);
  EXPECT_EQ(Save().evloverCount, 1);
  ASSERT_NE(LevelManager::currentWorldSaveData, nullptr);
  EXPECT_EQ(LevelManager::currentWorldSaveData->saveID, 3);
  EXPECT_EQ(LevelManager::currentWorldSaveData->worldData->houseLevel, 4);
  EXPECT_EQ(Rooms().size(), 4u);

  // Back again: the third world comes from its file, with what happened there.
  LevelManager::LoadPreviousWorld(false);
  EXPECT_EQ(Save().level, 3);
  EXPECT_TRUE(std::filesystem::exists(host->Saves().WorldSavePath(3)));
  EXPECT_EQ(LevelManager::currentWorldSaveData->saveID, 2);
  EXPECT_EQ(LevelManager::currentWorldSaveData->worldData->houseLevel, 3);
  EXPECT_EQ(LevelManager::currentWorldSaveData->worldData->killNum, 7);
  EXPECT_EQ(Rooms().size(), 4u);
}

TEST_F(Levels, LevelSixShowsItsEnvironmentOnly) {
  Save().level = 2;
  Rooms() = {Room(RoomType::Room1, {})};
  LevelManager::LoadCurrentWorld(false, false);
  const auto bound = World::THIS->SavedData();

  Save().level = 6;
  Save().playerData->position = glm::vec3(5.0f);
  LevelManager::LoadCurrentWorld(false, false);
  EXPECT_EQ(EnvironmentCustomizer::THIS->Current().ageName, "age6");
  EXPECT_EQ(Rooms().size(), 2u);
  EXPECT_EQ(Save().playerData->position, glm::vec3(5.0f));
  EXPECT_EQ(World::THIS->SavedData(), bound);  // nothing new is bound
  EXPECT_TRUE(World::THIS->Units.empty());
  EXPECT_EQ(LevelManager::currentWorldSaveData->saveID, 5);
  // Only a playable world reports its start.
  auto started = [&](int level) {
    return host->Prefs().GetInt(AnalyticsManager::LevelStartKey(GameHost::AppVersion(), level), 0) == 1;
  };
  EXPECT_TRUE(started(2));
  EXPECT_FALSE(started(6));
}

TEST_F(Levels, WorldsSwitchedWithinOneFrameLeaveTheLastWorldsLookAndGround) {
  Save().level = 2;
  Rooms() = {Room(RoomType::Room1, {})};
  LevelManager::LoadCurrentWorld(false, false);
  LevelManager::LoadNextWorld(false);
  for (int i = 0; i < 10; ++i) host->GetScene().Frame(kFrame);
  EnvironmentCustomizer& environment = *EnvironmentCustomizer::THIS;
  EXPECT_EQ(environment.Current().ageName, "age3");
  // The ground reaches the third age's shore, not the second's.
  ASSERT_NE(environment.GroundMesh(), nullptr);
  EXPECT_NEAR(environment.GroundMesh()->BoundsMax().x, 32.0f + environment.Current().shoreDistance, 0.05f);
  EXPECT_NEAR(EnvironmentCustomizer::ProjectAndLimit({100.0f, 0.0f, 0.0f}).x, 31.5f, 1e-4f);
}

TEST_F(Levels, AutoCompleteFillsTheEarlierRoomsAndDiscoversThePreviousWorldsRoom) {
  Save().level = 4;
  Rooms() = {Room(RoomType::Room1, {}), Room(RoomType::Room2, {}), Room(RoomType::Room3, {})};
  for (auto& room : Rooms()) room->discovered = false;
  Save().houseData->maxToolTypeUnlocked = ToolType::Tool1;

  LevelManager::LoadCurrentWorld(false, true);
  ASSERT_EQ(Rooms().size(), 4u);
  EXPECT_EQ(Rooms()[0]->current, 1000);
  EXPECT_FALSE(Rooms()[0]->discovered);
  EXPECT_EQ(Rooms()[1]->current, 1000);
  EXPECT_FALSE(Rooms()[1]->discovered);
  EXPECT_EQ(Rooms()[2]->current, 1000);
  EXPECT_TRUE(Rooms()[2]->discovered);
  EXPECT_EQ(Rooms()[3]->current, 0);  // the newest room is left alone
  // The hero starts from the age's first tool; the house holds the previous age's last.
  EXPECT_EQ(Save().playerData->maxTool, ToolType::Tool15);
  EXPECT_EQ(Save().houseData->maxToolTypeUnlocked, ToolType::Tool15);
}

// The test content has neither the cinematic's music nor its effects nor its tools: each of
// those warm-ups fails at once instead of holding the loading screen, so the load lasts its
// steps' six seconds. The opening sequence itself is given a template here, so it plays.
TEST_F(Levels, TheCinematicLoadsBehindItsStepsAndWarmUpsOfMissingAssetsFailAtOnce) {
  GiveOpeningSequenceStandIn(*host);
  LevelManager::LoadCinematicLevel();
  host->GetScene().Frame(kFrame);
  EXPECT_FALSE(LevelManager::CinematicLevel);  // still loading
  int frames = 1;
  for (; frames < 60 * 20 && !LevelManager::CinematicLevel; ++frames) host->GetScene().Frame(kFrame);
  EXPECT_TRUE(LevelManager::CinematicLevel);
  EXPECT_LT(frames * kFrame, 6.0f + 0.5f) << "no warm-up waited for an asset that cannot be made";
  EXPECT_TRUE(log.Contains("game_in"));
  EXPECT_EQ(LevelManager::MinToolOfWorld, ToolType::ToolSaber);
  EXPECT_EQ(LevelManager::MaxToolOfWorld, ToolType::ToolSaber);
  // The cinematic plays on its own copy, not on a world file's record.
  ASSERT_NE(World::THIS->SavedData(), nullptr);
  EXPECT_NE(World::THIS->SavedData(), LevelManager::currentWorldSaveData->worldData);

  LevelManager::LoadCurrentWorld(false, false);
  EXPECT_FALSE(LevelManager::CinematicLevel);
}

}  // namespace

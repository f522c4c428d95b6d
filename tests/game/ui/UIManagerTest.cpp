/*
 * Drives a fully assembled game frame by frame and checks that resources, gems and keys fly over
 * the screen as icons and count at their target as they land. The fixture builds the host in a
 * temporary folder, then borrows raw pointers to the UI, the hero and the first room, which stay
 * valid until the host is reset. A test starts a transfer, advances frames and compares what the
 * sender still carries, what is in flight and what the receiver holds.
 */
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/meta/MetaGlobalPlayerData.h"
#include "game/units/Player.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"

namespace {

// With this step the frame limits below are times: 900 frames are 15 seconds and 300 frames are 5.
constexpr float kFrame = 1.0f / 60.0f;

// The shipped game past its opening cinematic, in the first age: the hero beside its room.
class UIManagerHost : public ::testing::Test {
 protected:
  // Order matters: the static level state is cleared before the host is assembled, and frames run
  // before the singletons are read. A fatal failure here skips the test body, so the tests can use
  // these pointers unchecked.
  void SetUp() override {
    LevelManager::CinematicLevel = false;
    LevelManager::currentWorldSaveData.reset();
    GameDataLoad load = GameData::LoadFrom(GameData::DefaultContentDir());
    ASSERT_TRUE(load.Ok()) << (load.errors.empty() ? "" : load.errors.front());
    auto preferences = std::make_unique<engine::MemoryPreferences>();
    preferences->SetInt(GameManager::CinematicVersionKey(), 1);
    host = GameHost::Assemble(engine::DataFolder(folder.Path()), std::move(load.data), std::move(preferences),
                              TestServices::Make().services, std::make_shared<engine::ManualClock>());
    Frames(2);
    ui = UIManager::THIS;
    ASSERT_NE(ui, nullptr);
    hero = dynamic_cast<Player*>(World::THIS->player.Get());
    ASSERT_NE(hero, nullptr);
    ASSERT_FALSE(World::THIS->rooms.empty());
    room = World::THIS->rooms.front();
  }
  // The host goes first, while the temporary folder it was given still exists; resetting it again
  // after a test has already done so has no effect.
  void TearDown() override {
    host.reset();
    LevelManager::CinematicLevel = false;
    LevelManager::currentWorldSaveData.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) host->GetScene().Frame(kFrame);
  }
  // The predicate is tried before each frame and once more after the last, so a condition that
  // already holds costs no frame and one met by the final frame still counts.
  template <class Predicate>
  bool FramesUntil(int limit, Predicate done) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // Gives the hero `amount` to carry, as a harvest would.
  void Load(int amount) { hero->PublicData()->current = amount; }
  ResourceFlights& Flights() { return *ui->flights.Get(); }
  static std::string Shown(const UIManager::Counter& counter) { return counter.label->GetText(); }

  TempFolder folder;
  engine::ScopedLogCapture log;
  std::unique_ptr<GameHost> host;
  UIManager* ui = nullptr;
  Player* hero = nullptr;
  Unit* room = nullptr;
};

TEST_F(UIManagerHost, TheGameScreenPublishesItsFlightsOnAResidentImagePool) {
  EXPECT_EQ(IResourceFlights::THIS, ui->flights.Get());
  ASSERT_NE(ui->iconEmitter.Get(), nullptr);
  ASSERT_NE(ui->metaEmitter.Get(), nullptr);
  EXPECT_NE(ui->iconEmitter->Owner().GetComponent<engine::RectTransform>()->GetCanvas(), nullptr);
  const auto& entry = PoolManager::THIS->poolDatas[static_cast<std::size_t>(Pool::Image)];
  EXPECT_EQ(entry.prefab.assetReference, "Model/Image");
  EXPECT_FALSE(entry.lateLoad) << "icons may fly across a world switch; their pool is never released";
  engine::Image* image = UIEmitter::SpawnFunction ? UIEmitter::SpawnFunction() : nullptr;
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->RaycastTarget());
  UIEmitter::DespawnFunction(*image);
  // A world switch keeps the pool and its icons.
  LevelManager::LoadCurrentWorld(false, false);
  EXPECT_TRUE(PoolManager::THIS->HasPool(Pool::Image));
}

// A scripted sender (the hero) deploying into the first age's room: chunks of the transaction's
// size leave the hero at once, fly as icons, and reach the room only as they land.
TEST_F(UIManagerHost, ADeployFliesChunksThatArriveInTheTransactionsAmounts) {
  const int max = hero->MaxCapacity();
  ASSERT_GT(max, 0);
  // Limited by the room's free space as well, so that the whole load can be delivered and the hero
  // can end empty.
  const int load = std::min(max, room->EmptyCapacity());
  ASSERT_GT(load, 1);
  Load(load);
  const int roomBefore = room->LoadedCapacity();
  // The chunk is a share of the hero's full capacity, not of the current load, and is rounded up:
  // a share of 0.25 of 10 would give 2.5 and so 3.
  const int chunk = static_cast<int>(std::ceil(host->Data().deploySettings.deployPercentagePerInterval *
                                               static_cast<float>(max)));
  World::StartTransaction(*hero, *room);
  std::vector<int> departures;
  int carried = load;
  bool sawIconsInTheAir = false;
  // Runs on after the hero is empty until the last icon has landed; the frame limit keeps a stuck
  // flight from hanging the test.
  for (int frame = 0; frame < 900 && (carried > 0 || Flights().ValueInFlight() > 0); ++frame) {
    Frames(1);
    if (hero->LoadedCapacity() < carried) departures.push_back(carried - hero->LoadedCapacity());
    carried = hero->LoadedCapacity();
    const int sent = load - carried;
    // What left the hero is either on the room or in the air towards it, never both or neither.
    ASSERT_EQ(room->FlyingValue, Flights().ValueInFlight());
    // For example, with 6 sent and 2 landed, the room has gained 2 and 4 are in flight.
    ASSERT_EQ(room->LoadedCapacity() - roomBefore + Flights().ValueInFlight(), sent);
    ASSERT_EQ(Shown(ui->resourceCounter), std::to_string(carried));
    sawIconsInTheAir = sawIconsInTheAir || ui->iconEmitter->AliveCount() > 0;
  }
  World::StopTransaction(*hero);
  EXPECT_TRUE(sawIconsInTheAir);
  ASSERT_FALSE(departures.empty());
  // The last departure is left out because it may be a remainder: a load of 10 in chunks of 4
  // leaves as 4, 4 and 2.
  for (std::size_t i = 0; i + 1 < departures.size(); ++i) EXPECT_EQ(departures[i], chunk) << "departure " << i;
  EXPECT_LE(departures.back(), chunk);
  EXPECT_EQ(hero->LoadedCapacity(), 0);
  EXPECT_EQ(room->LoadedCapacity() - roomBefore, load);
  EXPECT_EQ(room->FlyingValue, 0);
  EXPECT_EQ(ui->iconEmitter->AliveCount(), 0);
  EXPECT_EQ(PoolManager::THIS->LiveCount(Pool::Image), 0) << "every icon went back to its pool";
}

// Pausing (the game may be closed then), saving and closing the game land what is in the air.
TEST_F(UIManagerHost, FlightsInTheAirLandOnPauseBeforeASaveAndAtClose) {
  struct Case {
    const char* name;
    std::function<void()> settle;
  };
  const std::vector<Case> cases = {
      {"pause", [&] { host->GetScene().SendApplicationPause(true); }},
      {"save", [&] { host->Saves().SaveAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int roomBefore = room->LoadedCapacity();
    Load(std::min(hero->MaxCapacity(), room->EmptyCapacity()));
    const int load = hero->LoadedCapacity();
    World::StartTransaction(*hero, *room);
    Frames(4);
    // Stopped before settling, so that nothing more leaves the hero and the sent amount stays
    // fixed.
    World::StopTransaction(*hero);
    ASSERT_GT(Flights().ValueInFlight(), 0);
    const int sent = load - hero->LoadedCapacity();
    c.settle();
    EXPECT_EQ(Flights().ValueInFlight(), 0);
    EXPECT_EQ(room->LoadedCapacity() - roomBefore, sent);
    EXPECT_EQ(room->FlyingValue, 0);
    host->GetScene().SendApplicationPause(false);
  }
  Load(hero->MaxCapacity());
  // This transaction is not stopped, so closing meets a sender still at work as well as icons in
  // the air.
  World::StartTransaction(*hero, *room);
  Frames(4);
  ASSERT_GT(Flights().ValueInFlight(), 0);
  host.reset();  // no flight may reach into the world it outlived
  EXPECT_EQ(IResourceFlights::THIS, nullptr);
}

TEST_F(UIManagerHost, GemsAndKeysCountOnTheirCountersAsTheyLand) {
  MetaGlobalPlayerData* meta = MetaGlobalPlayerData::Current();
  ASSERT_NE(meta, nullptr);
  const int gems = meta->metaCoins;
  EXPECT_EQ(Shown(ui->metaCounter), std::to_string(gems));
  Flights().CollectMeta(glm::vec3(0.0f), 3, 10, UIEmitter::Cam::Game, Flights().motionDataXpShop, true, nullptr);
  Frames(1);
  EXPECT_EQ(meta->metaCoins, gems) << "credited as each gem lands, not before";
  ASSERT_TRUE(FramesUntil(300, [&] { return ui->iconEmitter->Idle(); }));
  EXPECT_EQ(meta->metaCoins, gems + 10);
  EXPECT_EQ(Shown(ui->metaCounter), std::to_string(gems + 10));

  const int keys = hero->PublicData()->key;
  // The hero's key change comes before the flight, so the counter has to hold back what is still
  // in the air: starting from 1 it reads 1 after a frame and 3 after landing.
  hero->TransactionKey(2);
  Flights().CollectKey(glm::vec3(100.0f, 100.0f, 0.0f), 2, 2, nullptr);
  Frames(1);
  EXPECT_EQ(Shown(ui->keyCounter), std::to_string(keys)) << "the counter waits for the keys to land";
  ASSERT_TRUE(FramesUntil(300, [&] { return ui->iconEmitter->Idle(); }));
  EXPECT_EQ(Shown(ui->keyCounter), std::to_string(keys + 2));
  EXPECT_EQ(Flights().KeysInFlight(), 0);
}

}  // namespace

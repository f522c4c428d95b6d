#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/IResourceFlights.h"
#include "game/world/RoomData.h"
#include "support/WorldFixture.h"

namespace {

// Holds every flight until the test lands it, so amounts in the air can be looked at.
class HeldFlights : public IResourceFlights {
 public:
  struct Flight {
    int total;
    int icons;
    Arrival onArrive;
  };
  std::vector<Flight> flights;

  void GiveUpResource(const glm::vec3&, Unit&, int total, int icons, Arrival onArrive) override {
    flights.push_back({total, icons, std::move(onArrive)});
  }
  void SettleAll() override { LandAll(); }
  void LandAll() {
    std::vector<Flight> landing = std::move(flights);
    flights.clear();
    for (Flight& f : landing) f.onArrive(f.total);
  }
};

struct TransactionTest : WorldFixture {
  TestUnit* room = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    Bind({std::make_shared<RoomData>(glm::vec3(3.0f, 0.0f, 0.0f), RoomType::Room1)});
    room = &AsTest(world->Units.at(0));
  }
  /// The hero carrying a full load of 100 into a room with space for 1000.
  void StartFullCarrier() {
    hero->max = 100;
    hero->load = 100;
    room->room = 1000;
    World::StartTransaction(*hero, *room);
  }
  void TearDown() override {
    IResourceFlights::THIS = nullptr;
    WorldFixture::TearDown();
  }
};

// The loop's arithmetic, case by case: what the first chunk is, and what has left the sender and
// reached the receiver after `frames` frames of 0.02 s (the first flights are held, the rest land at
// once; a pre-set flying value stands for icons of an earlier sender that never land here).
TEST_F(TransactionTest, ChunksFollowTheSendersCapacityAndTheReceiversRoom) {
  struct Case {
    std::string name;
    int senderMax, senderLoad, receiverRoom, receiverFlying;
    std::vector<UnitType> allowed;
    int frames;
    int expectFirstChunk;  // 0: no chunk leaves
    int expectReceived;
  };
  const std::vector<Case> cases = {
      {"full carrier, roomy receiver: chunks of 2 until all 100 arrived", 100, 100, 1000, 0, {UnitType::Room}, 80, 2, 100},
      {"capacity 10: chunk is ceiling(0.2) = 1", 10, 10, 1000, 0, {UnitType::Room}, 3, 1, 1},
      {"3 room with 2 already flying: a chunk of 1", 100, 100, 3, 2, {UnitType::Room}, 10, 1, 1},
      {"2 room with 2 flying: nothing leaves", 100, 100, 2, 2, {UnitType::Room}, 10, 0, 0},
      {"room below the chunk: only the room leaves", 100, 100, 1, 0, {UnitType::Room}, 10, 1, 1},
      {"load below the chunk: only the load leaves", 100, 1, 1000, 0, {UnitType::Room}, 10, 1, 1},
      {"empty sender: nothing leaves while it polls", 100, 0, 1000, 0, {UnitType::Room}, 30, 0, 0},
      {"receiver type refused by the sender's rule: no loop", 100, 100, 1000, 0, {UnitType::Outpost}, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.unitRules[static_cast<int>(UnitType::Player)].canDoTransactionWith = c.allowed;
    hero->max = c.senderMax;
    hero->load = c.senderLoad;
    room->room = c.receiverRoom;
    room->received = 0;
    room->FlyingValue = c.receiverFlying;
    HeldFlights held;
    IResourceFlights::THIS = &held;
    World::StartTransaction(*hero, *room);
    EXPECT_EQ(static_cast<bool>(hero->TransactionRoutine), c.allowed.front() == UnitType::Room);
    Frames(2);
    EXPECT_EQ(held.flights.empty() ? 0 : held.flights.front().total, c.expectFirstChunk);
    // What is in the air was counted against the receiver's room before it landed.
    int inAir = 0;
    for (const auto& f : held.flights) inAir += f.total;
    EXPECT_EQ(room->FlyingValue, c.receiverFlying + inAir);
    held.LandAll();
    IResourceFlights::THIS = nullptr;  // from now on chunks land at once
    Frames(c.frames);
    EXPECT_EQ(room->received, c.expectReceived);
    EXPECT_EQ(hero->load, c.senderLoad - c.expectReceived);
    EXPECT_EQ(room->FlyingValue, c.receiverFlying);  // the pre-set share is still in the air
    World::StopTransaction(*hero);
  }
}

TEST_F(TransactionTest, AnEmptySenderIsPolledAndSendsAgainOnceRefilled) {
  hero->max = 100;
  hero->load = 0;
  room->room = 1000;
  World::StartTransaction(*hero, *room);
  Frames(20);
  EXPECT_EQ(room->received, 0);
  hero->load = 10;
  // The next look comes within one wait of 0.15 s.
  EXPECT_TRUE(FramesUntil(10, [&] { return room->received > 0; }));
  Frames(20);
  EXPECT_EQ(room->received, 10);
  EXPECT_TRUE(hero->TransactionRoutine);  // it never ends by itself
}

TEST_F(TransactionTest, StartingARefusedTransactionStopsThePreviousOne) {
  StartFullCarrier();
  Frames(3);
  const int before = room->received;
  EXPECT_GT(before, 0);
  data.unitRules[static_cast<int>(UnitType::Player)].canDoTransactionWith = {};
  World::StartTransaction(*hero, *room);
  EXPECT_FALSE(hero->TransactionRoutine);
  Frames(10);
  EXPECT_EQ(room->received, before);
}

TEST_F(TransactionTest, ALoopEndsWhenItsReceiverLeavesOrItsWorldIsTornDown) {
  StartFullCarrier();
  Frames(3);
  room->OnRemoveFromUnits();
  const int sent = 100 - hero->load;
  Frames(10);
  EXPECT_EQ(100 - hero->load, sent);  // nothing more left the hero
  EXPECT_FALSE(hero->TransactionRoutine);

  // A new world: the old loop must never move amounts to a unit of it, even one reused from the
  // same pool clone.
  Bind({std::make_shared<RoomData>(glm::vec3(3.0f, 0.0f, 0.0f), RoomType::Room1)});
  TestUnit& next = AsTest(world->Units.at(0));
  next.room = 1000;
  World::StartTransaction(*hero, next);
  Frames(2);
  const int load = hero->load;
  Bind({});
  Frames(10);
  EXPECT_EQ(hero->load, load);
  EXPECT_FALSE(hero->TransactionRoutine);
}

TEST_F(TransactionTest, ArrivalsPayOnlyTheRecordTheyWereSentToAndNeverDriveTheFlyingValueNegative) {
  HeldFlights held;
  IResourceFlights::THIS = &held;
  StartFullCarrier();
  Frames(3);
  World::StopTransaction(*hero);
  ASSERT_GE(held.flights.size(), 2u);
  const int first = held.flights[0].total;
  HeldFlights::Flight late = held.flights[1];
  held.flights.resize(1);

  // Despawned but not handed out again: it still receives, and its flying value stays at zero.
  room->OnDespawn();
  EXPECT_EQ(room->FlyingValue, 0);
  held.LandAll();
  EXPECT_EQ(room->received, first);
  EXPECT_EQ(room->FlyingValue, 0);

  // Bound again to the same record (the house on every world load): still paid.
  room->SetData(room->SavedData());
  const int beforeSame = room->received;
  late.onArrive(1);
  EXPECT_EQ(room->received, beforeSame + 1);

  // Bound to another record: the old flight pays nobody.
  room->SetData(std::make_shared<RoomData>(glm::vec3(0.0f), RoomType::Room2));
  const int before = room->received;
  late.onArrive(late.total);
  EXPECT_EQ(room->received, before);
  EXPECT_EQ(room->FlyingValue, 0);
}

TEST_F(TransactionTest, AWorldSwitchLandsWhatIsInTheAirOnTheOldWorldsReceiverFirst) {
  HeldFlights held;
  IResourceFlights::THIS = &held;
  StartFullCarrier();
  Frames(4);
  const int sent = 100 - hero->load;
  ASSERT_GT(sent, 0);
  EXPECT_EQ(room->received, 0);
  Bind({std::make_shared<RoomData>(glm::vec3(3.0f, 0.0f, 0.0f), RoomType::Room1)});
  EXPECT_TRUE(held.flights.empty());
  EXPECT_EQ(room->received, sent);  // the clone was reused by the new world only afterwards
  EXPECT_EQ(room->FlyingValue, 0);
}

TEST_F(TransactionTest, EachChunkFliesInAtMostTheCappedNumberOfIcons) {
  HeldFlights held;
  IResourceFlights::THIS = &held;
  data.deploySettings.deployPercentagePerInterval = 0.5f;
  StartFullCarrier();
  Frames(2);
  ASSERT_FALSE(held.flights.empty());
  EXPECT_EQ(held.flights[0].total, 50);
  EXPECT_EQ(held.flights[0].icons, 10);
}

}  // namespace

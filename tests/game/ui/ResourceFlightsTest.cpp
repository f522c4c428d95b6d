#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/foundation/SaveManagerBase.h"
#include "game/ui/ResourceFlights.h"
#include "game/world/RoomData.h"
#include "support/ImageSupply.h"
#include "support/WorldFixture.h"

namespace {

// A unit that books every amount it receives against the record it is bound to at that moment.
class LedgerUnit : public Fillable {
 public:
  inline static std::map<const UnitData*, long long>* ledger = nullptr;
  void OnTransaction(Unit*, int amount, bool, bool) override {
    if (ledger && amount > 0) (*ledger)[SavedData().get()] += amount;
  }
};

struct ResourceFlightsTest : WorldFixture {
  std::unique_ptr<ImageSupply> supply;
  UIEmitter* icons = nullptr;
  UIEmitter* meta = nullptr;
  ResourceFlights* flights = nullptr;
  std::map<const UnitData*, long long> ledger;

  void SetUp() override {
    WorldFixture::SetUp();
    Author(Pool::Collectable, [](engine::GameObject& root) { root.AddComponent<LedgerUnit>(); }, false);
    LedgerUnit::ledger = &ledger;
    supply = std::make_unique<ImageSupply>(scene, 600);
    icons = &scene.CreateObject("IconEmitter").AddComponent<UIEmitter>();
    meta = &scene.CreateObject("MetaEmitter").AddComponent<UIEmitter>();
    flights = &scene.CreateObject("UIManager").AddComponent<ResourceFlights>();
    flights->iconEmitter = icons;
    flights->metaEmitter = meta;
    for (auto* motion : {&flights->pickableMotionData, &flights->fragmentMotionData, &flights->motionDataGiveUpResource,
                         &flights->motionDataKeyCollect, &flights->motionDataKeyDeploy, &flights->motionDataXpShop})
      *motion = FixedMotion();
  }
  void TearDown() override {
    LedgerUnit::ledger = nullptr;
    IResourceFlights::THIS = nullptr;
    WorldFixture::TearDown();
  }
  static std::shared_ptr<UnitData> Collectable(float x) {
    return std::make_shared<UnitData>(UnitType::Collectable, glm::vec3(x, 0.0f, 0.0f), true);
  }
  long long Booked(const std::shared_ptr<UnitData>& record) const {
    auto it = ledger.find(record.get());
    return it == ledger.end() ? 0 : it->second;
  }
};

TEST_F(ResourceFlightsTest, PublishesItselfAndFliesTheWorldsTransactions) {
  EXPECT_EQ(IResourceFlights::THIS, flights);
  Bind({std::make_shared<RoomData>(glm::vec3(3.0f, 0.0f, 0.0f), RoomType::Room1)});
  TestUnit& room = AsTest(world->Units.at(0));
  hero->max = 100;
  hero->load = 10;
  room.room = 1000;
  World::StartTransaction(*hero, room);
  Frames(5);
  // Chunks have left the hero and are on their way, counted against the room.
  EXPECT_LT(hero->load, 10);
  EXPECT_GT(flights->ValueInFlight(), 0);
  EXPECT_EQ(room.FlyingValue, flights->ValueInFlight());
  EXPECT_EQ(room.received + flights->ValueInFlight(), 10 - hero->load);
  ASSERT_TRUE(FramesUntil(600, [&] { return room.received == 10; }));
  EXPECT_EQ(hero->load, 0);
  EXPECT_EQ(room.FlyingValue, 0);
  EXPECT_EQ(flights->ValueInFlight(), 0);
  World::StopTransaction(*hero);
}

// Only the record a flight was sent to is paid: despawned but not reused still counts, reused or
// bound to another record never does (neither for the old record nor for the new one).
TEST_F(ResourceFlightsTest, ArrivalsPayOnlyTheBindingTheyWereSentTo) {
  struct Case {
    std::string name;
    std::function<void(Unit&)> meanwhile;
    long long expectOld;
  };
  std::shared_ptr<UnitData> later;
  const std::vector<Case> cases = {
      {"still bound", [](Unit&) {}, 9},
      {"despawned, not handed out again", [](Unit& u) { u.OnRemoveFromUnits(); }, 9},
      {"despawned and handed out to another record",
       [&](Unit& u) {
         u.OnRemoveFromUnits();
         later = Collectable(5.0f);
         ASSERT_EQ(world->SpawnUnit(later), &u);  // the pool hands the same clone out again
       },
       0},
      {"bound again to the same record", [&](Unit& u) { u.SetData(u.SavedData()); }, 9},
      {"bound in place to another record",
       [&](Unit& u) {
         later = Collectable(6.0f);
         u.SetData(later);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ledger.clear();
    later.reset();
    auto record = Collectable(1.0f);
    Bind({record});
    Unit& unit = *world->Units.at(0);
    flights->CollectFromPickable(glm::vec3(0.0f), unit, 3, 9);
    Frames(5);
    c.meanwhile(unit);
    Frames(30);
    EXPECT_EQ(Booked(record), c.expectOld);
    if (later) {
      EXPECT_EQ(Booked(later), 0);
    }
    EXPECT_EQ(flights->ValueInFlight(), 0);
  }
}

// A world switch lands what is in the air before the old units go, so nothing is lost and nothing
// reaches the new world's records; a flight whose unit was destroyed outright lands quietly.
TEST_F(ResourceFlightsTest, AWorldSwitchSettlesFlightsFirstAndNoFlightOutlivesItsUnit) {
  auto first = Collectable(1.0f);
  Bind({first});
  flights->CollectFromPickable(glm::vec3(0.0f), *world->Units.at(0), 3, 9);
  flights->DeployKey(glm::vec3(0.0f), world->Units.at(0)->Owner(), 1, 1, nullptr);
  Frames(5);
  auto second = Collectable(2.0f);
  Bind({second});  // the clone of the first record is handed out again for the second
  EXPECT_EQ(Booked(first), 9);
  EXPECT_EQ(flights->ValueInFlight(), 0);
  flights->CollectFromPickable(glm::vec3(0.0f), *world->Units.at(0), 2, 4);
  Frames(5);
  world->DespawnAllUnits();
  EXPECT_EQ(Booked(second), 4);
  EXPECT_EQ(Booked(first), 9);

  auto third = Collectable(3.0f);
  Bind({third});
  Unit& doomed = *world->Units.at(0);
  flights->CollectFromPickable(glm::vec3(0.0f), doomed, 3, 6);
  Frames(5);
  world->RemoveFromUnits(doomed);
  scene.Destroy(doomed.Owner());
  scene.FlushDestroyed();
  Frames(60);
  EXPECT_EQ(Booked(third), 0);
  EXPECT_EQ(flights->ValueInFlight(), 0);
  EXPECT_EQ(supply->out, 0);
}

TEST_F(ResourceFlightsTest, EachOperationPaysItsWay) {
  auto record = Collectable(1.0f);
  Bind({record});
  Unit& unit = *world->Units.at(0);
  std::vector<int> givenUp;
  int keysCollected = 0, keyDisplays = 0, keysDeployed = 0;
  flights->onKeyArrive = [&] { ++keyDisplays; };
  flights->CollectFromFragment(glm::vec3(0.0f), unit, 2, 5);
  flights->CollectRvResource(UIEmitter::Cam::UI, glm::vec3(10.0f), unit, 1, 4);
  flights->GiveUpResource(glm::vec3(0.0f), unit, 2, 7, [&](int v) { givenUp.push_back(v); }, nullptr);
  flights->CollectKey(glm::vec3(0.0f), 3, 3, [&] { ++keysCollected; });
  flights->DeployKey(glm::vec3(0.0f), unit.Owner(), 2, 2, [&] { ++keysDeployed; });
  EXPECT_EQ(Booked(record), 0);
  Frames(60);
  EXPECT_EQ(Booked(record), 9);
  EXPECT_EQ(givenUp, std::vector<int>({3, 4}));
  EXPECT_EQ(keysCollected, 3);
  EXPECT_EQ(keyDisplays, 3);
  EXPECT_EQ(keysDeployed, 2);
}

TEST_F(ResourceFlightsTest, GemsToTheMenuFlyOnTheMetaEmitterThroughAPauseAndRefreshChestsAtTheEnd) {
  std::vector<std::pair<int, bool>> gems;
  int refreshes = 0, done = 0;
  flights->onMetaCoinArrive = [&](int v, bool bag) { gems.push_back({v, bag}); };
  flights->onRefreshChests = [&] { ++refreshes; };
  scene.GetTime().SetTimeScale(0.0f);
  flights->CollectMeta(glm::vec3(0.0f), 3, 10, UIEmitter::Cam::UI, FixedMotion(), false, [&] { ++done; });
  EXPECT_EQ(meta->AliveCount(), 3);
  EXPECT_EQ(icons->AliveCount(), 0);
  Frames(10);
  EXPECT_EQ(refreshes, 0);
  Frames(30);
  EXPECT_EQ(gems, (std::vector<std::pair<int, bool>>{{3, false}, {3, false}, {4, false}}));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(done, 1);
  // To the bag: the icon emitter, on the game's (paused) clock, no chest refresh.
  gems.clear();
  flights->CollectMeta(glm::vec3(0.0f), 2, 2, UIEmitter::Cam::UI, FixedMotion(), true, [&] { ++done; });
  EXPECT_EQ(icons->AliveCount(), 2);
  Frames(40);
  EXPECT_TRUE(gems.empty());
  scene.GetTime().SetTimeScale(1.0f);
  Frames(40);
  EXPECT_EQ(gems, (std::vector<std::pair<int, bool>>{{1, true}, {1, true}}));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(done, 2);
}

TEST_F(ResourceFlightsTest, WithoutEmittersEverythingLandsAtOnce) {
  auto record = Collectable(1.0f);
  Bind({record});
  flights->iconEmitter.Reset();
  flights->metaEmitter.Reset();
  int keys = 0, gems = 0;
  flights->onMetaCoinArrive = [&](int v, bool) { gems += v; };
  flights->CollectFromPickable(glm::vec3(0.0f), *world->Units.at(0), 4, 8);
  flights->CollectKey(glm::vec3(0.0f), 2, 2, [&] { ++keys; });
  flights->CollectMeta(glm::vec3(0.0f), 3, 6, UIEmitter::Cam::UI, nullptr, true, nullptr);
  EXPECT_EQ(Booked(record), 8);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(gems, 6);
}

// Over random sends, landings, despawns, rebinds, saves and world switches: a record is paid only
// what was sent to it, never after its unit was bound to another record, and in full whenever the
// flights are settled (saves and world switches) unless its unit was bound again meanwhile.
TEST_F(ResourceFlightsTest, PropertyValueIsNeverLostOrMisdirected) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::Random random(seed);
    ledger.clear();
    std::map<const UnitData*, long long> sent;
    std::map<const UnitData*, long long> closedAt;  // booked when its unit was bound again
    std::map<Unit*, std::shared_ptr<UnitData>> boundTo;
    std::vector<std::shared_ptr<UnitData>> keep;  // records stay alive so addresses stay unique
    long long totalSent = 0;

    auto track = [&](Unit* unit, const std::shared_ptr<UnitData>& record) {
      if (!unit) return;
      if (auto it = boundTo.find(unit); it != boundTo.end() && it->second != record && !closedAt.count(it->second.get()))
        closedAt[it->second.get()] = Booked(it->second);
      boundTo[unit] = record;
      keep.push_back(record);
    };
    auto newWorld = [&] {
      std::vector<std::shared_ptr<UnitData>> records;
      for (int i = 0; i < 6; ++i) records.push_back(Collectable(static_cast<float>(i)));
      Bind(records);  // lands whatever is in the air before the old units go
      for (std::size_t i = 0; i < world->Units.size(); ++i) track(world->Units[i], world->Units[i]->SavedData());
    };
    auto checkSettled = [&] {
      EXPECT_EQ(flights->ValueInFlight(), 0);
      for (const auto& [record, amount] : sent)
        if (!closedAt.count(record)) {
          EXPECT_EQ(ledger[record], amount);
        }
    };
    newWorld();
    for (int step = 0; step < 300; ++step) {
      const int op = random.Range(0, 100);
      std::vector<Unit*>& units = world->Units;
      if (op < 45 && !units.empty()) {
        Unit* unit = units[static_cast<std::size_t>(random.Range(0, static_cast<int>(units.size())))];
        const int amount = random.Range(1, 30);
        const int count = random.Range(0, 6);
        supply->limit = random.Chance(0.1f) ? random.Range(0, 3) : 1 << 30;
        flights->CollectFromPickable(glm::vec3(0.0f), *unit, count, amount);
        sent[unit->SavedData().get()] += amount;
        totalSent += amount;
        supply->limit = 1 << 30;
      } else if (op < 70) {
        Frames(random.Range(1, 15));
      } else if (op < 78 && !units.empty()) {
        units[static_cast<std::size_t>(random.Range(0, static_cast<int>(units.size())))]->OnRemoveFromUnits();
      } else if (op < 86) {
        auto record = Collectable(9.0f);
        track(world->SpawnUnit(record), record);  // may hand out a despawned clone again
      } else if (op < 90 && !units.empty()) {
        Unit* unit = units[static_cast<std::size_t>(random.Range(0, static_cast<int>(units.size())))];
        auto record = Collectable(8.0f);
        unit->SetData(record);
        track(unit, record);
      } else if (op < 96) {
        SaveManagerBase::BeforeSave.Emit();
        checkSettled();
      } else {
        newWorld();
        checkSettled();
      }
      // Never more than was sent, and nothing after the record lost its unit.
      long long booked = 0;
      for (const auto& [record, amount] : ledger) {
        booked += amount;
        EXPECT_LE(amount, sent[record]);
        if (auto it = closedAt.find(record); it != closedAt.end()) {
          EXPECT_EQ(amount, it->second);
        }
      }
      long long dropped = 0;
      for (const auto& [record, at] : closedAt) dropped += sent[record] - at;
      // What the closed records will never get may still be in the air, so this is a bound.
      EXPECT_LE(booked + flights->ValueInFlight(), totalSent);
      EXPECT_GE(booked + flights->ValueInFlight() + dropped, totalSent);
    }
    IResourceFlights::Settle();
    checkSettled();
    long long booked = 0, dropped = 0;
    for (const auto& [record, amount] : ledger) booked += amount;
    for (const auto& [record, at] : closedAt) dropped += sent[record] - at;
    EXPECT_EQ(booked + dropped, totalSent);
  }
}

}  // namespace

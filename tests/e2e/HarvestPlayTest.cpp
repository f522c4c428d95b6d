// The harvest of the first age played headless on the shipped content, through the hero's
// joystick: nodes broken, hidden and grown back on the device clock (also while the game is
// closed), and the small things on the ground the hero walks over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/units/Player.h"
#include "game/meta/MetaGlobalPlayerData.h"
#include "game/units/Collectable.h"
#include "game/units/Effigy.h"
#include "game/units/House.h"
#include "game/units/IPickupLinks.h"
#include "game/units/Pickable.h"
#include "game/units/Resource.h"
#include "game/world/World.h"
#include "support/HeroHost.h"

namespace {

class HarvestPlay : public ::testing::Test, protected HeroHost {
 protected:
  engine::ScopedLogCapture logs;

  void SetUp() override { BootAge(); }
  void TearDown() override { IPickupLinks::THIS = nullptr; }

  void BootAge() {
    GameHost::Options options = Options();
    options.level = 1;
    std::string error;
    ASSERT_TRUE(BootIntoWorld(options, error)) << error << "\n" << logs.Text();
    TakeStick();
    Frames(0.2f);
  }
  /// Saves, closes the game, lets `seconds` of device time pass and starts it again.
  void CloseFor(double seconds) {
    host->Saves().SaveAll();
    host->Saves().FinishWrites();  // on disk before the game closes, as the programs wait for it
    host.reset();
    clock->Advance(seconds);
    BootAge();
  }
  Player& TheHero() { return *Hero(); }
  bool InteractingWith(const Unit& unit) { return TheHero().CurrentInteractedUnit.Get() == &unit; }
  /// Walks the hero onto `unit` until it takes it on.
  bool WalkOnto(Unit& unit) {
    const engine::Handle<Unit> handle(unit);
    return WalkUntil(unit.Position(), [&] { return handle.Get() && InteractingWith(*handle.Get()); }, 20.0f);
  }
  /// A whole first effigy in the base's light beside the hero.
  Effigy* SpawnEffigy(std::shared_ptr<EffigyData>& record) {
    const int capacity = GameDataExtensions::EffigyBaseData(EffigyType::Effigy1).capacity;
    record = std::make_shared<EffigyData>(EffigyType::Effigy1, capacity);
    record->position = TheHero().Position() + glm::vec3(3.5f, 0.0f, 2.0f);
    record->discovered = true;
    World::THIS->AddUnitData(record);
    return dynamic_cast<Effigy*>(World::THIS->SpawnUnit(record));
  }
  static Resource* NodeOf(const std::shared_ptr<UnitData>& record) {
    for (Unit* unit : World::THIS->resources)
      if (unit->SavedData() == record) return dynamic_cast<Resource*>(unit);
    return nullptr;
  }
  /// The record of a world unit standing at `position` (records are bound anew at every load).
  static std::shared_ptr<ResourceData> NodeRecordAt(const glm::vec3& position) {
    for (const auto& record : World::THIS->SavedData()->unitDatas)
      if (auto node = std::dynamic_pointer_cast<ResourceData>(record); node && FlatDistance(node->position, position) < 0.01f)
        return node;
    return nullptr;
  }
};

TEST_F(HarvestPlay, ABrokenNodeHidesAndHasGrownBackSmallerWhenTheGameOpensAfterItsTime) {
  auto* node = dynamic_cast<Resource*>(World::THIS->GetClosestDominatedResource(TheHero(), TheHero().PositionXZ()));
  ASSERT_NE(node, nullptr);
  ResourceData& record = *node->resourceData;
  const int full = record.Max();
  record.current = 1;  // a node nearly used up: the hero's next swing takes the rest
  const int collected = World::THIS->SavedData()->collectNum;

  ASSERT_TRUE(WalkOnto(*node)) << "the hero walks to the node";
  ASSERT_TRUE(FramesUntil(10.0f, [&] { return record.ConsumedAll(); })) << "and breaks it";
  EXPECT_EQ(record.death, 1);
  EXPECT_EQ(World::THIS->SavedData()->collectNum, collected + 1) << "the hero's break is counted";
  EXPECT_FALSE(node->unitCollider.Get()->Enabled()) << "a broken node hides";
  EXPECT_TRUE(FramesUntil(1.0f, [&] { return !node->UnitModelObject; }));
  EXPECT_NE(node->ProgressBar(), nullptr) << "its regrowth bar shows instead";
  Frames(1.0f);

  // The game is closed before the node's time and opened after it.
  const glm::vec3 where = record.position;
  const double wait = record.RebornSeconds();
  CloseFor(wait + 5.0);
  const std::shared_ptr<ResourceData> again = NodeRecordAt(where);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->death, 1);
  EXPECT_EQ(again->current, full - 2) << "grown back with two less";
  Resource* back = NodeOf(again);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->unitCollider.Get()->Enabled());
  EXPECT_TRUE(FramesUntil(2.0f, [&] { return static_cast<bool>(back->UnitModelObject); })) << "it stands again";
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(HarvestPlay, TheHeroPicksGoodsItWalksOverAndWhenFullTakesOnlyTheChest) {
  Player& hero = TheHero();
  const glm::vec3 side = hero.Position() + glm::vec3(3.0f, 0.0f, 2.0f);  // in the base's light, off the room
  const auto spawn = [&](PickableType type) {
    auto* pickable = dynamic_cast<Pickable*>(World::THIS->SpawnPickable(side, type, 0.5f));
    EXPECT_NE(pickable, nullptr) << "goods and chests are pickables";
    return pickable ? engine::Handle<Pickable>(*pickable) : engine::Handle<Pickable>();
  };
  const auto inRecord = [](const std::shared_ptr<UnitData>& record) {
    const auto& records = World::THIS->SavedData()->unitDatas;
    return std::find(records.begin(), records.end(), record) != records.end();
  };

  // Goods: thrown onto the ground, walked over, flown to the hero as icons.
  engine::Handle<Pickable> goods = spawn(PickableType::Pickable1);
  ASSERT_TRUE(goods.Get());
  const std::shared_ptr<UnitData> goodsRecord = goods->SavedData();
  const glm::vec3 goodsAt = goodsRecord->position;
  const int before = hero.CurrentAmount();
  ASSERT_TRUE(WalkUntil(goodsAt, [&] { return !goods.Get() || !goods->InPlay(); }, 10.0f)) << "the hero picks the goods";
  EXPECT_FALSE(inRecord(goodsRecord)) << "picked goods are gone for good";
  EXPECT_EQ(hero.CurrentAmount(), before) << "paid when the icons land, not when picked";
  EXPECT_TRUE(FramesUntil(3.0f, [&] { return hero.CurrentAmount() == before + 5; }))
      << "the goods' reward reaches the hero: " << hero.CurrentAmount() - before;

  // Full, the hero makes goods hop where they lie, and still takes a chest.
  hero.PublicData()->current = hero.CumulativeCapacity();
  stick->Release();
  Frames(0.5f);
  WalkUntil(hero.Position() + glm::vec3(-3.0f, 0.0f, 0.0f), [] { return false; }, 1.0f);
  engine::Handle<Pickable> kept = spawn(PickableType::Pickable1);
  ASSERT_TRUE(kept.Get());
  const glm::vec3 keptAt = kept->SavedData()->position;
  WalkUntil(keptAt, [&] { return FlatDistance(TheHero().Position(), keptAt) < 0.2f; }, 10.0f);
  Frames(0.5f);
  EXPECT_TRUE(kept.Get() && kept->InPlay()) << "a full hero leaves goods where they lie";
  MetaGlobalPlayerData* meta = MetaGlobalPlayerData::Current();
  ASSERT_NE(meta, nullptr);
  const int chests = meta->firstChestCount;
  engine::Handle<Pickable> chest = spawn(PickableType::PickableChest1);
  ASSERT_TRUE(chest.Get());
  const glm::vec3 chestAt = chest->SavedData()->position;
  EXPECT_TRUE(WalkUntil(chestAt, [&] { return !chest.Get() || !chest->InPlay(); }, 10.0f)) << "but takes the chest";
  EXPECT_EQ(meta->firstChestCount, chests + 1) << "into the chest offers";
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(HarvestPlay, AnEffigyStandsUpToAWeakToolAndBreaksIntoGemsOnceUnderAStrongOne) {
  Player& hero = TheHero();
  const int capacity = GameDataExtensions::EffigyBaseData(EffigyType::Effigy1).capacity;
  std::shared_ptr<EffigyData> record;
  Effigy* effigy = SpawnEffigy(record);
  ASSERT_NE(effigy, nullptr) << "an effigy is its own unit";
  const engine::Handle<Effigy> handle(*effigy);
  MetaGlobalPlayerData* meta = MetaGlobalPlayerData::Current();
  ASSERT_NE(meta, nullptr);
  const int gems = meta->metaCoins;

  // The first tool is too weak: the hero stands at it and it stays whole.
  ASSERT_LT(static_cast<int>(hero.PublicData()->toolType), effigy->GetDominationLevel());
  ASSERT_TRUE(WalkOnto(*effigy)) << "the hero walks to the effigy";
  Frames(3.0f);
  EXPECT_EQ(record->current, capacity) << "a tool below the effigy's chips nothing";

  // With the tool it needs, the hero chips it down and the emptying blow breaks it.
  hero.EvolveImmediate(static_cast<ToolType>(effigy->GetDominationLevel()));
  hero.PublicData()->current = 0;
  record->current = 2;
  // It steps off and on again, as a player would come back with the new tool.
  WalkUntil(hero.Position() + glm::vec3(-3.0f, 0.0f, 0.0f), [&] { return !InteractingWith(*effigy); }, 3.0f);
  ASSERT_TRUE(WalkOnto(*effigy));
  ASSERT_TRUE(FramesUntil(20.0f, [&] { return !handle.Get() || !handle->InPlay(); })) << "it breaks: " << record->current;
  const auto& records = World::THIS->SavedData()->unitDatas;
  EXPECT_EQ(std::find(records.begin(), records.end(), std::static_pointer_cast<UnitData>(record)), records.end())
      << "a broken effigy is gone for good";
  const int reward = GameDataExtensions::EffigyBaseData(EffigyType::Effigy1).reward;
  EXPECT_TRUE(FramesUntil(5.0f, [&] { return meta->metaCoins >= gems + reward; })) << "its gems reach the bag";
  Frames(3.0f);
  EXPECT_EQ(meta->metaCoins, gems + reward) << "paid once, and only in gems";
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(HarvestPlay, AHeroThatEvolvesWhileStandingAtAnEffigyStartsChippingItWithoutSteppingOff) {
  Player& hero = TheHero();
  std::shared_ptr<EffigyData> record;
  Effigy* effigy = SpawnEffigy(record);
  ASSERT_NE(effigy, nullptr);
  const int capacity = record->current;
  const auto required = static_cast<ToolType>(effigy->GetDominationLevel());
  ASSERT_LT(static_cast<int>(hero.GetToolType()), static_cast<int>(required));
  ASSERT_TRUE(WalkOnto(*effigy));
  Frames(1.0f);
  ASSERT_EQ(record->current, capacity);

  // The house unlocks the tool and the hero goes through the whole ceremony where it stands.
  House::UnlockTool(required);
  hero.EvolveTo(required, false);
  ASSERT_TRUE(FramesUntil(10.0f, [&] { return !hero.evolving && hero.GetToolType() == required; }));
  EXPECT_TRUE(FramesUntil(6.0f, [&] { return record->current < capacity; }))
      << "the new tool chips the effigy it stands at; interacting with it: " << InteractingWith(*effigy);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

// An ad service whose videos the test ends.
struct FakeVideos : IPickupLinks {
  int asked = 0;
  std::function<void()> reward;
  bool ShowCollectableAd(CollectableType, std::function<void()> onReward, std::function<void()>) override {
    ++asked;
    reward = std::move(onReward);
    return true;
  }
};

TEST_F(HarvestPlay, ACollectableGivesItsGemsForAVideoAndIsBackNinetySecondsLaterEvenWhileClosed) {
  FakeVideos videos;
  IPickupLinks::THIS = &videos;
  Player& hero = TheHero();
  auto record = std::make_shared<CollectableData>(CollectableType::CollectGem, true,
                                                  hero.Position() + glm::vec3(3.0f, 0.0f, 2.0f), true);
  World::THIS->AddUnitData(record);
  auto* gem = dynamic_cast<Collectable*>(World::THIS->SpawnUnit(record));
  ASSERT_NE(gem, nullptr) << "a collectable is its own unit";
  ASSERT_TRUE(FramesUntil(2.0f, [&] { return static_cast<bool>(gem->UnitModelObject); })) << "it shows while it waits";
  MetaGlobalPlayerData* meta = MetaGlobalPlayerData::Current();
  ASSERT_NE(meta, nullptr);
  const int gems = meta->metaCoins;

  // Standing at it fills the ad button, which asks for the video; watched, it pays its gems.
  ASSERT_TRUE(WalkOnto(*gem));
  ASSERT_TRUE(FramesUntil(3.0f, [&] { return videos.asked == 1; })) << "the button fills and asks for the video";
  videos.reward();
  EXPECT_FALSE(record->locked);
  EXPECT_FALSE(gem->unitCollider.Get()->Enabled());
  const int reward = videos.GroundStarReward();
  EXPECT_TRUE(FramesUntil(5.0f, [&] { return meta->metaCoins == gems + reward; })) << meta->metaCoins - gems;
  EXPECT_FALSE(gem->UnitModelObject) << "taken, it is gone";
  stick->Release();
  WalkUntil(hero.Position() + glm::vec3(-3.0f, 0.0f, 0.0f), [] { return false; }, 1.0f);

  // Closed for longer than its 90 s, the game opens with it waiting again.
  const glm::vec3 where = record->position;
  CloseFor(95.0);
  std::shared_ptr<CollectableData> again;
  for (const auto& unit : World::THIS->SavedData()->unitDatas)
    if (auto c = std::dynamic_pointer_cast<CollectableData>(unit); c && FlatDistance(c->position, where) < 0.01f) again = c;
  ASSERT_NE(again, nullptr) << "saved with the world";
  EXPECT_TRUE(FramesUntil(2.0f, [&] { return again->locked; })) << "locked again at the next tick";
  Collectable* back = nullptr;
  for (Unit* unit : World::THIS->Units)
    if (unit->SavedData() == again) back = dynamic_cast<Collectable*>(unit);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->unitCollider.Get()->Enabled());
  EXPECT_TRUE(FramesUntil(2.0f, [&] { return static_cast<bool>(back->UnitModelObject); })) << "and shown";
  EXPECT_EQ(MetaGlobalPlayerData::Current()->metaCoins, gems + reward) << "paid once, and saved";
  IPickupLinks::THIS = nullptr;
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

}  // namespace

/*
 * Hits an effigy until it breaks and checks its remaining amount, its record in the world and the
 * gems paid. Statue writes the table row first, then binds a world with one record and returns the
 * unit spawned for it, so capacity and required tool are in place when the unit appears.
 */
#include "game/units/Effigy.h"
#include "tests/game/units/ResourceFixture.h"

namespace {

// The resource world with an effigy table: Effigy1 holds `capacity` and breaks into 7 gems.
struct EffigyTest : ResourceFixture {
  static constexpr int kReward = 7;

  void SetUp() override {
    ResourceFixture::SetUp();
    PoolManager::PoolData& entry = pools.poolDatas[static_cast<std::size_t>(Pool::Effigy)];
    entry.prefab.assetReference = "Unit/" + std::string(PoolName(Pool::Effigy));
    entry.lateLoad = false;
    data.effigyDatabase.datas.resize(EnumCount<EffigyType>());
    data.effigyDatabase.datas[0].reward = kReward;
  }
  Effigy& Statue(int capacity, ToolType required) {
    // The row and the record take the same capacity, so the effigy starts whole.
    data.effigyDatabase.datas[0].capacity = capacity;
    data.effigyDatabase.datas[0].requiredTool = required;
    auto record = std::make_shared<EffigyData>(EffigyType::Effigy1, capacity);
    record->position = {2.0f, 0.0f, 0.0f};
    record->discovered = true;
    Bind({record});
    auto* effigy = Spawned<Effigy>(record);
    EXPECT_NE(effigy, nullptr);
    return *effigy;
  }
  bool Hit(Effigy& effigy, float damage) { return effigy.OnGetHitByOtherUnit(*hero, damage, damage, effigy.Position()); }
  bool InWorld(const std::shared_ptr<UnitData>& record) const {
    const auto& records = world->SavedData()->unitDatas;
    // Looks for this very record by pointer, so an equal copy would not count.
    return std::find(records.begin(), records.end(), record) != records.end();
  }
};

TEST_F(EffigyTest, ItBreaksOnTheHitThatEmptiesItAndPaysItsGemsOnce) {
  Effigy& effigy = Statue(5, ToolType::Tool1);
  const auto record = effigy.SavedData();
  EXPECT_FALSE(Hit(effigy, 3.0f)) << "a chip shows its damage";
  // 5 - 3 = 2 left, so the next hit of 3 is more than enough to break it.
  EXPECT_EQ(effigy.effigyData->current, 2);
  EXPECT_TRUE(InWorld(record));
  LandFragments();
  EXPECT_EQ(MetaCoins(), 0) << "chips are worth nothing";
  EXPECT_EQ(hero->received, 0) << "and give no resources";

  EXPECT_TRUE(Hit(effigy, 3.0f)) << "the breaking hit is absorbed";
  EXPECT_FALSE(InWorld(record)) << "broken, it is gone for good";
  EXPECT_EQ(Spawned<Effigy>(record), nullptr);
  LandFragments();
  EXPECT_EQ(MetaCoins(), kReward);
  EXPECT_EQ(hero->received, 0);
}

TEST_F(EffigyTest, AToolBelowItsOwnChipsNothing) {
  Effigy& effigy = Statue(5, ToolType::Tool2);
  // The hit is absorbed although it would exceed the capacity of 5, and no fragment flies.
  EXPECT_TRUE(Hit(effigy, 9.0f));
  EXPECT_EQ(effigy.effigyData->current, 5);
  EXPECT_EQ(LiveFragments(), 0);
}

}  // namespace

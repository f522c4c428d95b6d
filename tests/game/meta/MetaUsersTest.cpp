/*
 * Checks how each kind of owner turns its buff totals into the stats that units use. Most tests
 * write the totals straight into an inventory, wrap it in a user object and compare the results,
 * so the formulas are tested apart from items and levels. The rest cover the hooks that announce a
 * change, the locked owner and the choice of an equipment slot.
 */
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "game/meta/FarmUser.h"
#include "game/meta/LockedUser.h"
#include "game/meta/MetaMenu.h"
#include "game/meta/MinionUser.h"
#include "game/meta/PlayerUser.h"

namespace {

using metatest::MetaFixture;
using B = MetaItemSo::BuffType;

// Replaces the cached totals without equipping anything. The values go by enum index: Damage,
// AttackRate, Health, VisionRange, Speed, Capacity. A later CalculateBuffValues would work them
// out anew from the equipped items.
void SetBuffs(SavedMetaInventoryData& inventory, std::vector<float> values) { inventory.FinalBuffedValues = std::move(values); }

class MetaUsersTest : public MetaFixture {};

TEST_F(MetaUsersTest, WithoutItemsEveryOwnersFinalValuesAreItsBaseValues) {
  PlayerUser hero(*save->playerData);
  hero.baseCapacity = 8.0f;
  MinionUser workers(*save->workerMetaInventoryData);
  FarmUser farms(*save->farmMetaInventoryData);
  for (IUser* user : std::initializer_list<IUser*>{&hero, &workers, &farms}) {
    // Fills the totals from the empty cells first, so that there is a zero to read for each buff
    // type.
    user->InventoryData().CalculateBuffValues();
    for (B type : AllBuffTypes()) {
      EXPECT_EQ(user->GetBuffValue(type), 0.0f);
      // With a zero buff the second argument must make no difference, so any number other than 0
      // or 1 serves as a probe.
      EXPECT_EQ(user->GetFinalValue(type, 3.0f), user->GetBaseValue(type));
    }
  }
  EXPECT_EQ(hero.FinalSpeed(), 185.0f);
  EXPECT_EQ(hero.MaxHealth(), 3);
  EXPECT_EQ(hero.CumulativeCapacity(), 8);
}

// Hero stats from buffs: {Damage, AttackRate, Health, VisionRange, Speed, Capacity}.
struct HeroCase {
  const char* name;
  std::vector<float> buffs;
  int toolType;
  bool powerful;
  bool cinematic;
  float damage, hitRate, vision, speed;
  int health, capacity;
};

void PrintTo(const HeroCase& c, std::ostream* out) { *out << c.name; }

// MetaFixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class HeroStatsTest : public MetaFixture, public testing::WithParamInterface<HeroCase> {};

TEST_P(HeroStatsTest, FollowTheHeroFormulas) {
  const HeroCase& c = GetParam();
  save->playerData->toolType = static_cast<ToolType>(c.toolType);
  PlayerUser hero(*save->playerData);
  hero.powerfulForm = c.powerful;
  hero.cinematicLevel = c.cinematic;
  hero.levelIndex = 2;
  hero.baseCapacity = 10.0f;
  SetBuffs(hero.InventoryData(), c.buffs);
  EXPECT_FLOAT_EQ(hero.FinalDamage(), c.damage);
  EXPECT_FLOAT_EQ(hero.FinalHitRate(), c.hitRate);
  EXPECT_FLOAT_EQ(hero.FinalVision(), c.vision);
  EXPECT_FLOAT_EQ(hero.FinalSpeed(), c.speed);
  EXPECT_EQ(hero.MaxHealth(), c.health);
  EXPECT_EQ(hero.CumulativeCapacity(), c.capacity);
  // The level follows the tool type, not levelIndex: that is 2 in every case, yet tool type 0 must
  // give level 1.
  EXPECT_EQ(hero.GetLevel(), c.toolType + 1);
}

// In the first case 3 vision points lift 1.0 to 2.5, 2 speed points lift 185 to 195 and 1 health
// point lifts 3 to 4. In the second, 1.9 health counts as 1, giving 4, and 2.7 capacity counts as
// 2, giving 12 from a base of 10. The last two cases switch on one special mode each, where the
// same formulas no longer give the expected numbers.
INSTANTIATE_TEST_SUITE_P(
    Buffs, HeroStatsTest,
    testing::Values(
        HeroCase{"SpeedHealthVision", {0, 0, 1, 3, 2, 0}, 0, false, false, 1.0f, 1.0f, 2.5f, 195.0f, 4, 10},
        HeroCase{"FractionsOfHealthAndCapacityDoNotCount", {0.5f, 4, 1.9f, 0, 0, 2.7f}, 4, false, false, 1.9f, 1.4f, 1.0f, 185.0f, 4, 12},
        HeroCase{"PowerfulForm", {1, 0, 0, 0, 0, 0}, 3, true, false, 9.0f, 1.0f, 1.0f, 200.0f, 3, 10},
        HeroCase{"OpeningCinematic", {1, 0, 5, 0, 0, 0}, 0, false, true, 25.0f, 1.0f, 99.0f, 185.0f, 500, 10}),
    [](const testing::TestParamInfo<HeroCase>& info) { return std::string(info.param.name); });

TEST_F(MetaUsersTest, WorkerAndFarmStatsFollowTheirFormulas) {
  MinionUser workers(*save->workerMetaInventoryData);
  workers.baseCapacity = 12.0f;
  workers.baseHitRate = 1.0f;
  // Capacity is cut to a whole number: 12 + 3.6 gives 15. Two attack rate points raise the hit
  // rate from 1.0 to 1.2, a tenth per point as for the hero.
  SetBuffs(workers.InventoryData(), {0.5f, 2, 2.5f, 3, 1, 3.6f});
  EXPECT_FLOAT_EQ(workers.Damage(), 0.75f);
  EXPECT_FLOAT_EQ(workers.HitRate(), 1.2f);
  EXPECT_EQ(workers.MaxHealth(), 3);
  EXPECT_FLOAT_EQ(workers.Vision(), 2.5f);
  EXPECT_FLOAT_EQ(workers.Speed(), 90.0f);
  EXPECT_EQ(workers.Capacity(), 15);

  FarmUser farms(*save->farmMetaInventoryData);
  // The sevens fill the four buffs that a farm does not offer; only Speed 0.5 and Capacity 3
  // belong to its list.
  SetBuffs(farms.InventoryData(), {7, 7, 7, 7, 0.5f, 3});
  EXPECT_FLOAT_EQ(farms.ProductionSpeedFactor(), 1.5f);
  EXPECT_FLOAT_EQ(farms.Capacity(), 7.0f);
  EXPECT_FLOAT_EQ(farms.GetFinalValue(B::Capacity, 1.0f), 7.0f);
  EXPECT_EQ(farms.AvailableBuffTypes(), (std::vector<B>{B::Speed, B::Capacity}));
}

TEST_F(MetaUsersTest, BuffChangesReachTheUnitsThroughTheirHooks) {
  MinionUser workers(*save->workerMetaInventoryData);
  // The hooks capture these by reference, so each call through them is counted here.
  int healthAnnounced = 0, roomsRefreshed = 0;
  workers.reannounceHealth = [&] { ++healthAnnounced; };
  workers.refreshRooms = [&] { ++roomsRefreshed; };
  workers.OnBuffParametersChanged({{B::Speed, 0.0f}});
  // Two buffs arrive in one call, yet the rooms are refreshed once for the call, which makes 2 in
  // all. Health is announced only for the call that contains Health.
  workers.OnBuffParametersChanged({{B::Damage, 0.0f}, {B::Health, 1.0f}});
  EXPECT_EQ(healthAnnounced, 1);
  EXPECT_EQ(roomsRefreshed, 2);
}

TEST_F(MetaUsersTest, TheLockedOwnerIsADummyWithNothingToShow) {
  MetaMenu::LockedUser locked(*save->dummyInventoryData);
  // Every total is 1, so the zeros below show that the locked owner ignores its inventory rather
  // than that it is empty.
  SetBuffs(locked.InventoryData(), {1, 1, 1, 1, 1, 1});
  EXPECT_TRUE(locked.IsDummy());
  EXPECT_EQ(locked.GetLevel(), 0);
  EXPECT_EQ(locked.GetFinalValue(B::Capacity, 1.0f), 0.0f);
  EXPECT_EQ(locked.GetBuffValue(B::Capacity), 0.0f);
  EXPECT_EQ(locked.AvailableBuffTypes(), std::vector<B>{B::Capacity});
}

// The inspector's Equip goes to the slot that accepts the item's type, wherever that slot is.
struct EquipCase {
  std::vector<MetaItemType> slots;
  MetaItemType item;
  int slot;
};

TEST(MetaMenuEquip, TargetsTheSlotWhoseCarryTypeIsTheItemsType) {
  using T = MetaItemType;
  // The same types in two orders show that the search goes by type and not by a fixed position.
  // Slot 0 is a valid answer, so only -1 means that no slot takes the item, as for a Bag with two
  // slots or an Orb with four.
  const std::vector<EquipCase> cases{
      {{T::Ring, T::Book, T::Gem, T::Bag}, T::Gem, 2},
      {{T::Bag, T::Gem, T::Ring, T::Book}, T::Ring, 2},
      {{T::Bag, T::Gem, T::Ring, T::Book}, T::Bag, 0},
      {{T::Ring, T::Book}, T::Bag, -1},
      {{T::Ring, T::Book, T::Gem, T::Bag}, T::Orb, -1},
  };
  for (const EquipCase& c : cases) EXPECT_EQ(MetaMenu::EquipSlotFor(c.slots, c.item), c.slot) << EnumName(c.item);
}

}  // namespace

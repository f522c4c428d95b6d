/*
 * Tells the serializer which classes and fields make up a save, and checks parsed records for
 * missing parts. RegisterSaveRecords runs four registration groups once, ordered so that a base
 * class is known before the classes built on it. After parsing, a loader passes the root record to
 * CheckSaveData or CheckWorldSaveData, which test the required parts and walk the unit lists
 * through CheckUnit. An empty string means the record passed; otherwise the text names the first
 * problem found.
 */
#include "game/foundation/SaveRecords.h"

#include <mutex>

#include "engine/serialization/Serializer.h"
#include "game/foundation/SaveData.h"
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

// A file naming a value outside an enumeration is refused when it is read, so no table is ever
// indexed with it. Field readers are only made by the registrations below, so this is the one
// place the rule needs to be seen; a record registered elsewhere must include it too.
template <class E>
struct engine::serialization::EnumCheck<E, std::void_t<decltype(EnumTraits<E>::names)>> {
  // The test takes the raw number, before it becomes an enumerator. The void_t condition limits
  // this specialization to enumerations that have EnumTraits names.
  static bool Valid(std::underlying_type_t<E> value) { return EnumIsValid<E>(static_cast<int>(value)); }
};

namespace {
using engine::serialization::Record;

// Registers UnitData, StructureData and BuildingData, which later groups name as bases, so this
// group has to run before RegisterUnitRecords.
void RegisterWorldRecords() {
  Record<UnitData>("Unit.Data")
      .Field("type", &UnitData::type)
      .Field("position", &UnitData::position)
      .Field("discovered", &UnitData::discovered);
  // The second template argument names the base whose fields are carried along. A RoomData, for
  // instance, goes through ZoneData, BuildingData and StructureData to UnitData, so it also has
  // popped, current and position.
  Record<StructureData, UnitData>("Structure.StructureData")
      .Field("current", &StructureData::current)
      .Field("wayTime", &StructureData::wayTime);
  Record<BuildingData, StructureData>("Building.BuildingData")
      .Field("usableAt", &BuildingData::usableAt)
      .Field("popped", &BuildingData::popped);
  // Adds no field of its own, but RoomData and OutpostData name it as their base, so it must be
  // registered ahead of them.
  Record<ZoneData, BuildingData>("Zoner.ZoneData");
  Record<RoomData, ZoneData>("Room.RoomData")
      .Field("roomType", &RoomData::roomType)
      .Ref("buildings", &RoomData::buildings)
      .Field("subCurrent", &RoomData::subCurrent)
      .Field("missionIndex", &RoomData::missionIndex);
  Record<OutpostData, ZoneData>("Outpost.OutpostData").Field("outpostType", &OutpostData::outpostType);
  // A root without a base. Its unitDatas list holds units through their base class, and CheckUnit
  // later finds the concrete class by dynamic_cast.
  Record<WorldData>("World.Data")
      .Field("houseLevel", &WorldData::houseLevel)
      .Field("killNum", &WorldData::killNum)
      .Field("collectNum", &WorldData::collectNum)
      .Field("maxCollectLevel", &WorldData::maxCollectLevel)
      .Ref("unitDatas", &WorldData::unitDatas);
}

// None of these records names a base, so the group depends on no other group for one. Within it,
// the smaller parts stand before MetaGlobalPlayerData.
void RegisterMetaRecords() {
  Record<SavedMetaItemData>("IUser.SavedMetaItemData")
      .Field("guid", &SavedMetaItemData::guid)
      .Field("rarity", &SavedMetaItemData::rarity)
      .Field("level", &SavedMetaItemData::level)
      .Field("fresh", &SavedMetaItemData::fresh);
  Record<SavedMetaInventoryData>("IUser.SavedMetaInventoryData")
      .Field("equippedItems", &SavedMetaInventoryData::equippedItems)
      .Field("FinalBuffedValues", &SavedMetaInventoryData::FinalBuffedValues);
  Record<ChestItemData>("IUser.ChestItemData")
      .Field("index", &ChestItemData::index)
      .Field("count", &ChestItemData::count);
  Record<ChestData>("IUser.ChestData").Field("name", &ChestData::name).Field("itemData", &ChestData::itemData);
  Record<MetaGlobalPlayerData>("IUser.MetaGlobalPlayerData")
      .Field("metaCoins", &MetaGlobalPlayerData::metaCoins)
      .Field("unequippedItems", &MetaGlobalPlayerData::unequippedItems)
      .Field("chestDatas", &MetaGlobalPlayerData::chestDatas)
      .Field("firstChestCount", &MetaGlobalPlayerData::firstChestCount)
      .Field("secondChestCount", &MetaGlobalPlayerData::secondChestCount)
      .Field("typeOrder", &MetaGlobalPlayerData::typeOrder);
}

// Relies on bases from RegisterWorldRecords. Inside the group CharacterData comes first, then
// EvolverData, then the player, enemy and minion records that extend it.
void RegisterUnitRecords() {
  Record<CharacterData, UnitData>("Character.CharacterData")
      .Field("current", &CharacterData::current)
      .Field("hp", &CharacterData::hp);
  Record<SpecialData>("Evolver.SpecialData").Field("type", &SpecialData::type).Field("time", &SpecialData::time);
  Record<EvolverData, CharacterData>("Evolver.EvolverData")
      .Field("toolType", &EvolverData::toolType)
      .Field("specialData", &EvolverData::specialData);
  // Inherits through EvolverData and CharacterData, so toolType, hp and position are part of a
  // player record although they are not listed here.
  Record<PlayerData, EvolverData>("Player.PlayerData")
      .Field("lastSpawnedAge", &PlayerData::lastSpawnedAge)
      .Field("maxTool", &PlayerData::maxTool)
      .Field("lastToolStar", &PlayerData::lastToolStar)
      .Field("key", &PlayerData::key)
      .Field("savedMetaInventoryData", &PlayerData::savedMetaInventoryData)
      .Field("segmentEnemyDamage", &PlayerData::segmentEnemyDamage)
      .Field("killNum", &PlayerData::killNum)
      .Field("deathNum", &PlayerData::deathNum);
  Record<EnemyData, EvolverData>("Enemy.EnemyData").Field("territory", &EnemyData::territory);
  // A class with no fields of its own is still registered, so that it has its own type name beside
  // its siblings; the chester, gun and portal records below do the same.
  Record<MinionData, EvolverData>("Minion.MinionData");
  Record<CreatureData, CharacterData>("Creature.CreatureData")
      .Field("creatureType", &CreatureData::creatureType)
      .Field("territory", &CreatureData::territory);
  Record<ChesterData, CharacterData>("Chester.ChesterData");
  Record<DragonData, CharacterData>("Dragon.DragonData")
      .Field("tamed", &DragonData::tamed)
      .Field("center", &DragonData::center);
  Record<GunData, CharacterData>("Gun.GunData");

  // From here on the bases are StructureData, UnitData and BuildingData from the world group
  // instead of CharacterData.
  Record<HouseData, StructureData>("House.HouseData")
      .Field("maxToolTypeUnlocked", &HouseData::maxToolTypeUnlocked)
      .Field("roomDatas", &HouseData::roomDatas);
  Record<ResourceData, StructureData>("Resource.ResourceData")
      .Field("resourceType", &ResourceData::resourceType)
      .Field("rebornAt", &ResourceData::rebornAt)
      .Field("consumedAt", &ResourceData::consumedAt)
      .Field("death", &ResourceData::death)
      .Field("locked", &ResourceData::locked);
  Record<PortalData, StructureData>("Portal.PortalData");
  Record<EffigyData, StructureData>("Effigy.EffigyData").Field("effigyType", &EffigyData::effigyType);

  Record<PickableData, UnitData>("Pickable.PickableData").Field("pickableType", &PickableData::pickableType);
  Record<CollectableData, UnitData>("Collectable.CollectableData")
      .Field("collectableType", &CollectableData::collectableType)
      .Field("locked", &CollectableData::locked)
      .Field("rebornAt", &CollectableData::rebornAt)
      .Field("consumedAt", &CollectableData::consumedAt);
  Record<FarmData, BuildingData>("Farm.FarmData")
      .Field("farmType", &FarmData::farmType)
      .Field("production", &FarmData::production)
      .Field("pickables", &FarmData::pickables);
  Record<BarrackData, BuildingData>("Barrack.BarrackData")
      .Field("barrackType", &BarrackData::barrackType)
      .Field("deploy", &BarrackData::deploy)
      .Ref("characterData", &BarrackData::characterData);
  // The reference may be null. When it is set, CheckUnit follows it and checks the building behind
  // it as well.
  Record<UnlockerData, BuildingData>("Unlocker.UnlockerData")
      .Ref("unlockedBuildingData", &UnlockerData::unlockedBuildingData);
}

// Registers the parts held by value in the player file, then the two root records. None of them
// names a base class.
void RegisterPlayerFileRecords() {
  Record<AccountData>("Account.Data").Field("rated", &AccountData::rated).Field("bannerPassed", &AccountData::bannerPassed);
  Record<SettingsData>("SettingsManager.Data")
      .Field("canVibrate", &SettingsData::canVibrate)
      .Field("canSound", &SettingsData::canSound)
      .Field("canSfx", &SettingsData::canSfx);
  Record<AnalyticsRecord>("AnalyticsManager.AnalyticsRecord")
      .Field("type", &AnalyticsRecord::type)
      .Field("str", &AnalyticsRecord::str)
      .Field("valueInt", &AnalyticsRecord::valueInt);
  Record<AnalyticsData>("AnalyticsManager.Data").Field("records", &AnalyticsData::records);
  Record<OnboardingData>("OnboardingManager.Data")
      .Field("states", &OnboardingData::states)
      .Field("currentStep", &OnboardingData::currentStep);
  Record<MissionProgressData>("MissionManager.Data.ProgressData")
      .Field("mission", &MissionProgressData::mission)
      .Field("progress", &MissionProgressData::progress);
  Record<MissionData>("MissionManager.Data").Field("progress", &MissionData::progress);

  // The root of the player file. The six Ref members are pointers that can come out null and are
  // tested by CheckSaveData; accountData and onboardingData, for example, are plain values and
  // need no such test. The strings are the registered field names, so evloverCount and
  // openFirstChectCount must keep their spelling for existing saves to match.
  Record<SaveData>("SaveData")
      .Ref("houseData", &SaveData::houseData)
      .Ref("playerData", &SaveData::playerData)
      .Ref("globalPlayerData", &SaveData::globalPlayerData)
      .Ref("workerMetaInventoryData", &SaveData::workerMetaInventoryData)
      .Ref("farmMetaInventoryData", &SaveData::farmMetaInventoryData)
      .Ref("dummyInventoryData", &SaveData::dummyInventoryData)
      .Field("level", &SaveData::level)
      .Field("evloverCount", &SaveData::evloverCount)
      .Field("openFirstChectCount", &SaveData::openFirstChectCount)
      .Field("openSecondChectCount", &SaveData::openSecondChectCount)
      .Field("accountData", &SaveData::accountData)
      .Field("settingsData", &SaveData::settingsData)
      .Field("analyticsData", &SaveData::analyticsData)
      .Field("onboardingData", &SaveData::onboardingData)
      .Field("missionData", &SaveData::missionData);
  // The root of a world file. SaveWorld builds the file name from saveID, so a record with saveID
  // 2 is written to World2.json.
  Record<WorldSaveData>("WorldSaveData")
      .Ref("worldData", &WorldSaveData::worldData)
      .Field("saveID", &WorldSaveData::saveID);
}
}  // namespace

namespace {
// A record that parsed but misses a part the game dereferences would only fail later, in play:
// a null entry in a list of records (a null by-reference field that may be absent is fine).
template <class List>
bool HasNull(const List& list) {
  for (const auto& item : list)
    if (!item) return true;
  // An empty list holds no null entry and passes.
  return false;
}

// Returns the first problem in a unit or in what it contains, or an empty string. It recurses
// through rooms and unlockers, so a farm behind an unlocker inside a room is reached too. The
// three classes tested do not derive from one another, so the order of the casts does not matter.
std::string CheckUnit(const UnitData& unit) {
  if (const auto* room = dynamic_cast<const RoomData*>(&unit)) {
    // Has to come before the loop, which dereferences each entry.
    if (HasNull(room->buildings)) return "a room's buildings hold an empty entry";
    for (const auto& building : room->buildings)
      if (std::string why = CheckUnit(*building); !why.empty()) return why;
  } else if (const auto* farm = dynamic_cast<const FarmData*>(&unit)) {
    // Pickables are tested for null only; the walk does not go into them.
    if (HasNull(farm->pickables)) return "a farm's pickables hold an empty entry";
  } else if (const auto* unlocker = dynamic_cast<const UnlockerData*>(&unit)) {
    // A null reference is allowed here and falls through to the empty result.
    if (unlocker->unlockedBuildingData) return CheckUnit(*unlocker->unlockedBuildingData);
  }
  // Units of other classes pass without further tests.
  return {};
}
}  // namespace

// The pointer tests come first because the room list is reached through houseData. The first
// missing part ends the check, so one message is returned even when several parts are absent.
std::string CheckSaveData(const SaveData& data) {
  if (!data.houseData) return "houseData is missing";
  if (!data.playerData) return "playerData is missing";
  if (!data.globalPlayerData) return "globalPlayerData is missing";
  if (!data.workerMetaInventoryData) return "workerMetaInventoryData is missing";
  if (!data.farmMetaInventoryData) return "farmMetaInventoryData is missing";
  if (!data.dummyInventoryData) return "dummyInventoryData is missing";
  if (HasNull(data.houseData->roomDatas)) return "houseData.roomDatas holds an empty entry";
  // The prefix tells where the walk began. A null pickable in a farm inside a room gives
  // "houseData.roomDatas: a farm's pickables hold an empty entry".
  for (const auto& room : data.houseData->roomDatas)
    if (std::string why = CheckUnit(*room); !why.empty()) return "houseData.roomDatas: " + why;
  return {};
}

// Follows the same order as CheckSaveData: the pointer, then null entries, then each unit. A world
// with an empty unit list passes.
std::string CheckWorldSaveData(const WorldSaveData& data) {
  if (!data.worldData) return "worldData is missing";
  if (HasNull(data.worldData->unitDatas)) return "worldData.unitDatas holds an empty entry";
  for (const auto& unit : data.worldData->unitDatas)
    if (std::string why = CheckUnit(*unit); !why.empty()) return "worldData.unitDatas: " + why;
  return {};
}

void RegisterSaveRecords() {
  // A caller that arrives while another is registering waits for it to finish. If the registration
  // throws, the flag stays unset and the next call tries again.
  static std::once_flag once;
  std::call_once(once, [] {
    // Bases before the classes that derive from them.
    RegisterWorldRecords();
    RegisterMetaRecords();
    // Needs the bases that RegisterWorldRecords has registered by now.
    RegisterUnitRecords();
    RegisterPlayerFileRecords();
  });
}

/*
 * Brings the numbers of a parsed record into the range of the game's tables, in place, and returns
 * a line of text for each change. Each Repair makes one Pass, walks the record with it and hands
 * back the lines it gathered. Counts are raised to a minimum, levels and tool types are clamped to
 * a row that exists, and a list entry whose kind has no row leaves its list. Unit chooses the
 * checks by the record's dynamic type and comes back through List and Optional for the records
 * nested inside, so a path string is passed down to name the exact field.
 */
#include "game/foundation/SavedRangeCheck.h"

#include <algorithm>
#include <memory>

#include "game/foundation/EnumNames.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/WorldSaveData.h"
#include "game/units/BarrackData.h"
#include "game/units/CollectableData.h"
#include "game/units/CreatureData.h"
#include "game/units/EffigyData.h"
#include "game/units/EnemyData.h"
#include "game/units/FarmData.h"
#include "game/units/ResourceData.h"
#include "game/units/UnlockerData.h"
#include "game/world/OutpostData.h"

// One walk over a record, collecting a line per change.
class SavedRangeCheck::Pass {
 public:
  explicit Pass(const GameData* tables) : t_(tables) {}

  std::vector<std::string> lines;

  // An empty path gives the bare key, with no leading dot. Join and At together build names such
  // as "worldData.unitDatas[3].type".
  static std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
  static std::string At(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

  // A count or an amount: never below `min`.
  void AtLeast(int& value, int min, const std::string& path) {
    // Only the lower end is checked: with a minimum of 0, -3 becomes 0 with a line, while a large
    // value passes untouched.
    if (value >= min) return;
    lines.push_back(path + ": " + std::to_string(value) + " is below " + std::to_string(min) + "; read as " +
                    std::to_string(min));
    value = min;
  }

  // A 1-based level index: a row of the levels (and of the house table, which covers them).
  void Level(int& value, const std::string& path) {
    if (!t_) return;
    // The shorter table decides, since a level needs a row in both. With 12 levels and 10 house
    // rows the last is 10, so 14 is read as 10 and 0 as 1.
    const int last = static_cast<int>(std::min(t_->levels.size(), t_->houseDatabase.datas.size()));
    // With either table empty there is no row to clamp to, and std::clamp needs its upper bound to
    // be no lower than its lower one, so the value is left alone.
    if (last < 1 || (value >= 1 && value <= last)) return;
    const int clamped = std::clamp(value, 1, last);
    lines.push_back(path + ": level " + std::to_string(value) + " is outside 1 to " + std::to_string(last) +
                    "; read as " + std::to_string(clamped));
    value = clamped;
  }

  // An enumeration value that indexes `rows` rows of `table`: brought down to the last row.
  template <class E>
  void ClampRow(E& value, std::size_t rows, const char* table, const std::string& path) {
    const int index = static_cast<int>(value);
    // An empty table leaves the value as it is, because rows - 1 would wrap around. With 5 rows, 7
    // becomes 4, and a negative value also becomes 4, not 0.
    if (rows == 0 || (index >= 0 && static_cast<std::size_t>(index) < rows)) return;
    const E last = static_cast<E>(rows - 1);
    lines.push_back(path + ": " + Name(value) + " has no row in " + table + " (" + std::to_string(rows) +
                    " rows); read as " + Name(last));
    value = last;
  }

  // An enumeration value that says what a list entry is: without its row the entry cannot be played.
  template <class E>
  bool HasRow(E value, std::size_t rows, const char* table, const std::string& path) {
    // The sign is tested before the cast to an unsigned size, where a negative index would turn
    // into a huge one. A kind is not clamped as a tool type is, since another row would make the
    // entry a different thing.
    const int index = static_cast<int>(value);
    if (index >= 0 && static_cast<std::size_t>(index) < rows) return true;
    lines.push_back(path + ": " + Name(value) + " has no row in " + table + " (" + std::to_string(rows) +
                    " rows); the entry is dropped");
    return false;
  }

  template <class E>
  static std::string Name(E value) {
    // A value without a name, such as one past the known enumerators, is shown as its number so
    // that the line still tells what was read.
    const std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
  }

  template <class Table>
  std::size_t Rows(Table GameData::*table) const {
    // The pointer to member lets one function count the rows of each database that keeps them in
    // `datas`; unitRules is itself the container, hence the separate UnitRules.
    return t_ ? (t_->*table).datas.size() : kAnyRows;
  }
  std::size_t UnitRules() const { return t_ ? t_->unitRules.size() : kAnyRows; }

  // Checks one unit record and what it holds; false when it cannot be kept in its list.
  bool Unit(UnitData& unit, const std::string& path) {
    // The unit rule is checked first for each kind of record, so one that fails here is not looked
    // into any further and gives a single line.
    if (!HasRow(unit.type, UnitRules(), "unitRules", Join(path, "type"))) return false;
    if (auto* character = dynamic_cast<CharacterData*>(&unit)) return Character(*character, path);
    // May be null here. The pickable and collectable checks come before the null test because they
    // do not need a structure; past that test the pointer can be used freely.
    auto* structure = dynamic_cast<StructureData*>(&unit);
    if (auto* pickable = dynamic_cast<PickableData*>(&unit))
      return HasRow(pickable->pickableType, Rows(&GameData::pickableDatabase), "pickableDatabase", Join(path, "pickableType"));
    if (auto* collectable = dynamic_cast<CollectableData*>(&unit))
      return HasRow(collectable->collectableType, Rows(&GameData::collectableDatabase), "collectableDatabase",
                    Join(path, "collectableType"));
    if (!structure) return true;
    // These two apply to each structure that gets this far, so they run before the branches for
    // single kinds, which return.
    AtLeast(structure->current, 0, Join(path, "current"));
    AtLeast(structure->wayTime, 0, Join(path, "wayTime"));
    if (auto* room = dynamic_cast<RoomData*>(&unit)) return Room(*room, path);
    if (auto* outpost = dynamic_cast<OutpostData*>(&unit))
      return HasRow(outpost->outpostType, Rows(&GameData::outpostDatabase), "outpostDatabase", Join(path, "outpostType"));
    if (auto* resource = dynamic_cast<ResourceData*>(&unit)) {
      AtLeast(resource->death, 0, Join(path, "death"));
      return HasRow(resource->resourceType, Rows(&GameData::resourceDatabase), "resourceDatabase", Join(path, "resourceType"));
    }
    if (auto* effigy = dynamic_cast<EffigyData*>(&unit))
      return HasRow(effigy->effigyType, Rows(&GameData::effigyDatabase), "effigyDatabase", Join(path, "effigyType"));
    if (auto* house = dynamic_cast<HouseData*>(&unit)) {
      ClampRow(house->maxToolTypeUnlocked, Rows(&GameData::toolDatabase), "toolDatabase", Join(path, "maxToolTypeUnlocked"));
      // A room that cannot be played leaves only this list. The house itself is kept, since its
      // tool type is clamped instead of rejected.
      List(house->roomDatas, Join(path, "roomDatas"));
      return true;
    }
    if (auto* farm = dynamic_cast<FarmData*>(&unit)) {
      List(farm->pickables, Join(path, "pickables"));
      return HasRow(farm->farmType, Rows(&GameData::farmDatabase), "farmDatabase", Join(path, "farmType"));
    }
    if (auto* barrack = dynamic_cast<BarrackData*>(&unit)) {
      AtLeast(barrack->deploy, 0, Join(path, "deploy"));
      // A character that cannot be played empties this field without costing the barrack its
      // place; only the barrack's own type decides that.
      Optional(barrack->characterData, Join(path, "characterData"));
      return HasRow(barrack->barrackType, Rows(&GameData::barrackDatabase), "barrackDatabase", Join(path, "barrackType"));
    }
    if (auto* unlocker = dynamic_cast<UnlockerData*>(&unit))
      Optional(unlocker->unlockedBuildingData, Join(path, "unlockedBuildingData"));
    return true;
  }

  bool Room(RoomData& room, const std::string& path) {
    AtLeast(room.subCurrent, 0, Join(path, "subCurrent"));
    AtLeast(room.missionIndex, 0, Join(path, "missionIndex"));
    List(room.buildings, Join(path, "buildings"));
    // A room's type is its age: its rows in the house and room tables.
    return HasRow(room.roomType, Rows(&GameData::roomDatabase), "roomDatabase", Join(path, "roomType")) &&
           HasRow(room.roomType, Rows(&GameData::houseDatabase), "houseDatabase", Join(path, "roomType"));
  }

  bool Character(CharacterData& character, const std::string& path) {
    AtLeast(character.current, 0, Join(path, "current"));
    auto* evolver = dynamic_cast<EvolverData*>(&character);
    if (evolver) {
      // Two clamps may follow each other. With 8 tool rows and 6 enemy rows, an enemy's tool 9 is
      // first read as 7, then as 5, with a line for each step.
      ClampRow(evolver->toolType, Rows(&GameData::toolDatabase), "toolDatabase", Join(path, "toolType"));
      // A rival's hits are its tool's row of the enemy table.
      if (dynamic_cast<EnemyData*>(evolver))
        ClampRow(evolver->toolType, Rows(&GameData::enemyDatabase), "enemyDatabase", Join(path, "toolType"));
    }
    if (auto* player = dynamic_cast<PlayerData*>(&character)) {
      ClampRow(player->maxTool, Rows(&GameData::toolDatabase), "toolDatabase", Join(path, "maxTool"));
      ClampRow(player->lastToolStar, Rows(&GameData::toolDatabase), "toolDatabase", Join(path, "lastToolStar"));
      AtLeast(player->key, 0, Join(path, "key"));
      AtLeast(player->killNum, 0, Join(path, "killNum"));
      AtLeast(player->deathNum, 0, Join(path, "deathNum"));
    }
    if (auto* creature = dynamic_cast<CreatureData*>(&character))
      return HasRow(creature->creatureType, Rows(&GameData::creatureDatabase), "creatureDatabase", Join(path, "creatureType"));
    return true;
  }

  // Entries that cannot be played leave the list (an empty entry is the structural check's to judge).
  template <class T>
  void List(std::vector<std::shared_ptr<T>>& list, const std::string& path) {
    // Kept entries move to a new list in their old order. The path uses the index in the list as
    // it was read, so after entry 1 is dropped, a line about entry 3 still says [3].
    std::vector<std::shared_ptr<T>> kept;
    kept.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] && !Unit(*list[i], At(path, i))) continue;
      kept.push_back(std::move(list[i]));
    }
    list = std::move(kept);
  }

  // A record held by one field: one that cannot be played leaves the field empty.
  template <class T>
  void Optional(std::shared_ptr<T>& record, const std::string& path) {
    if (!record || Unit(*record, path)) return;
    // Unit returns false only straight after HasRow has added its line, so the last line exists
    // and is about this very record, even when nested records added lines before it.
    lines.back() += " (the field is left empty)";
    record.reset();
  }

  void World(WorldData& world, const std::string& path) {
    Level(world.houseLevel, Join(path, "houseLevel"));
    AtLeast(world.killNum, 0, Join(path, "killNum"));
    AtLeast(world.collectNum, 0, Join(path, "collectNum"));
    AtLeast(world.maxCollectLevel, 0, Join(path, "maxCollectLevel"));
    List(world.unitDatas, Join(path, "unitDatas"));
  }

  void Save(SaveData& save) {
    Level(save.level, "level");
    AtLeast(save.evloverCount, 0, "evloverCount");
    AtLeast(save.openFirstChectCount, 0, "openFirstChectCount");
    AtLeast(save.openSecondChectCount, 0, "openSecondChectCount");
    if (save.houseData) Unit(*save.houseData, "houseData");
    if (save.playerData) Unit(*save.playerData, "playerData");
    // A missing meta record is passed over, as the house and player records are; this walk
    // corrects numbers and creates nothing.
    if (MetaGlobalPlayerData* meta = save.globalPlayerData.get()) {
      AtLeast(meta->metaCoins, 0, "globalPlayerData.metaCoins");
      AtLeast(meta->firstChestCount, 0, "globalPlayerData.firstChestCount");
      AtLeast(meta->secondChestCount, 0, "globalPlayerData.secondChestCount");
      for (std::size_t c = 0; c < meta->chestDatas.size(); ++c) {
        auto& items = meta->chestDatas[c].itemData;
        for (std::size_t i = 0; i < items.size(); ++i)
          AtLeast(items[i].count, 0, At(At("globalPlayerData.chestDatas", c) + ".itemData", i) + ".count");
      }
    }
  }

 private:
  // Without tables every kind is taken as having its row.
  static constexpr std::size_t kAnyRows = static_cast<std::size_t>(-1) >> 1;
  const GameData* t_;
};

std::vector<std::string> SavedRangeCheck::Repair(SaveData& save) const {
  Pass pass(tables_);
  pass.Save(save);
  // A member of a local object is not moved by a plain return, so std::move spares copying the
  // lines.
  return std::move(pass.lines);
}

std::vector<std::string> SavedRangeCheck::Repair(WorldSaveData& world, int worldIndex) const {
  Pass pass(tables_);
  // SaveWorld picks the file by saveID, so a wrong one would send the next save elsewhere: a 5
  // read from World2.json would be written to World5.json. The index of the file that was read
  // therefore wins.
  if (world.saveID != worldIndex) {
    pass.lines.push_back("saveID: " + std::to_string(world.saveID) + " in the file of world " +
                         std::to_string(worldIndex) + "; read as " + std::to_string(worldIndex));
    world.saveID = worldIndex;
  }
  if (world.worldData) pass.World(*world.worldData, "worldData");
  return std::move(pass.lines);
}

std::vector<std::string> SavedRangeCheck::Repair(WorldData& world, const std::string& path) const {
  Pass pass(tables_);
  // The path given becomes the prefix of each line, so the caller decides how this world is named
  // in them.
  pass.World(world, path);
  return std::move(pass.lines);
}

std::vector<std::string> SavedRangeCheck::Repair(RoomData& room, const std::string& path) const {
  Pass pass(tables_);
  pass.Unit(room, path);  // a room on its own has no list to leave; its line says why it cannot be played
  return std::move(pass.lines);
}

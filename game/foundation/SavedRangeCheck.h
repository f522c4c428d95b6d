#pragma once
// The numbers of saved records that index the game's tables or count something, checked against
// those tables: a save file edited by hand or written by another build is brought into range as
// it is read, so no table is ever indexed with an impossible value. The authored copies of records
// (level files, the first-launch save) obey the same rules; a check of the content runs these on
// a copy and refuses whatever would have been changed.
#include <string>
#include <vector>

class GameData;
class RoomData;
class UnitData;
class WorldData;
struct SaveData;
struct WorldSaveData;

class SavedRangeCheck {
 public:
  /// `tables`: the game data the records index; null checks only what needs no table (counts
  /// that must not be negative, the world file's id).
  explicit SavedRangeCheck(const GameData* tables) : tables_(tables) {}

  // Each Repair brings the record into range and returns one line per change, naming the key path
  // inside the record, the value found and what it became ("worldData.houseLevel: 99 is outside 1
  // to 10; read as 10"). Empty when everything was in range. Numbers are clamped; a list entry
  // whose kind has no row in its table is dropped from the list.

  std::vector<std::string> Repair(SaveData& save) const;
  /// `worldIndex`: the index the file's name gives; the record's saveID must be it.
  std::vector<std::string> Repair(WorldSaveData& world, int worldIndex) const;
  /// A world record on its own (`path` prefixes the key paths).
  std::vector<std::string> Repair(WorldData& world, const std::string& path = "") const;
  std::vector<std::string> Repair(RoomData& room, const std::string& path = "") const;

 private:
  class Pass;
  const GameData* tables_;
};

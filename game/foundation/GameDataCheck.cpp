/*
 * Checks loaded game data and the two language files, and gathers every problem it finds as a line
 * of text naming the file and key path, so that one run can report many faults. CheckGameData
 * hands the data to a Checker, whose passes read one const GameData and append to one shared error
 * list that is moved out at the end. The passes cover table sizes, placements, number ranges,
 * visual lists and the raw authored records. CheckLocalizationFiles is a separate route: it parses
 * the two languages, compares them with each other, then looks up the keys gathered from the data
 * and from code. The data is left unchanged, since range checks that repair what they are given
 * work on clones.
 */
#include "game/foundation/GameDataCheck.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <type_traits>

#include "engine/Files.h"
#include "engine/serialization/Serializer.h"
#include "game/foundation/DataReader.h"
#include "game/foundation/GameData.h"
#include "game/foundation/Pool.h"
#include "game/foundation/SavedRangeCheck.h"
#include "game/ui/Localization.h"
#include "game/units/BarrackType.h"
#include "game/units/CollectableType.h"
#include "game/units/CreatureType.h"
#include "game/units/EffigyType.h"
#include "game/units/FarmType.h"
#include "game/units/PickableType.h"
#include "game/units/ResourceType.h"
#include "game/units/ToolType.h"
#include "game/units/UnlockerData.h"
#include "game/world/OutpostType.h"
#include "game/world/RoomType.h"

namespace {

using nlohmann::json;

// Holds the data by reference and collects messages in errors_, which Run hands over once. No pass
// relies on an earlier one having succeeded, so their order decides only the order of the
// messages, and a pass must guard its own null pointers and sizes.
class Checker {
 public:
  explicit Checker(const GameData& data) : d_(data) {}

  std::vector<std::string> Run() {
    CheckUnitRules();
    CheckDictionaries();
    CheckHouses();
    CheckLevels();
    CheckTables();
    CheckNumbers();
    CheckVisual();
    CheckRecords();
    // A member is not moved implicitly on return, so without std::move the whole list would be
    // copied. The checker is left without its messages afterwards.
    return std::move(errors_);
  }

 private:
  // Names the file a section came from. A field with no entry in `sources` counts as written in
  // the index, GameData.json. Levels are looked up under a key that includes their number, such as
  // "levels[0]".
  std::string File(const std::string& field) const {
    auto it = d_.sources.find(field);
    return it == d_.sources.end() ? std::string("GameData.json") : it->second;
  }

  // The key path of `path` inside the section `field`: a section written in the index itself sits
  // under its field's name, one read from its own file at that file's root.
  std::string PathIn(const std::string& field, const std::string& path) const {
    const std::string file = File(field);
    // The second test accepts an index shown with a folder before it. For field "farmDatabase" and
    // path "rows[2]" the result is "farmDatabase.rows[2]" in the index and "rows[2]" in a file of
    // its own; an empty path gives the field's name or an empty string.
    const bool inIndex = file == "GameData.json" || file.ends_with("/GameData.json");
    return inIndex ? Join(field, path) : path;
  }

  void Fail(const std::string& file, const std::string& path, const std::string& problem) {
    errors_.push_back(DataErrorMessage(file, path, problem));
  }

  // `index` must be a row of `table` (which has `rows` rows).
  template <class E>
  void NeedRow(const char* table, std::size_t rows, E key, const std::string& file, const std::string& path) {
    // The enumeration value itself is the row number, so reordering an enumeration changes which
    // row each member needs. The name serves only the message.
    NeedRow(table, rows, static_cast<int>(key), std::string(EnumName(key)), file, path);
  }

  void NeedRow(const char* table, std::size_t rows, int index, const std::string& name, const std::string& file,
               const std::string& path) {
    // With 5 rows, index 4 passes while 5 and -1 are reported. The sign is tested before the cast
    // to an unsigned size.
    if (index >= 0 && static_cast<std::size_t>(index) < rows) return;
    Fail(file, path,
         "'" + name + "' needs row " + std::to_string(index) + " of " + table + ", which has " +
             std::to_string(rows) + " rows");
  }

  // The unit rules are indexed by the value of UnitType, so the table needs at least as many rows
  // as there are unit types. A short table gives one message for each type left without a row;
  // extra rows pass.
  void CheckUnitRules() {
    const std::string file = File("unitRules");
    for (int t = 0; t < EnumCount<UnitType>(); ++t) {
      NeedRow("unitRules", d_.unitRules.size(), static_cast<UnitType>(t), file, "rows");
    }
  }

  // The interaction dictionaries are read for whatever unit a character meets, so each covers
  // every unit type.
  void CheckDictionaries() {
    CoverAllUnitTypes("playerToolType2InteractionTypeDic", d_.playerToolType2InteractionTypeDic);
    CoverAllUnitTypes("enemyToolType2InteractionTypeDic", d_.enemyToolType2InteractionTypeDic);
    CoverAllUnitTypes("minionToolType2InteractionTypeDic", d_.minionToolType2InteractionTypeDic);
    CoverAllUnitTypes("fightStartSyncSettings", d_.fightStartSyncSettings);
    CoverAllUnitTypes("dispatchAnimationSettings", d_.dispatchAnimationSettings);
  }

  // The value type is a template parameter because the dictionaries map unit types to different
  // things; only the presence of the key is tested, not what is stored under it.
  template <class V>
  void CoverAllUnitTypes(const std::string& field, const std::map<UnitType, V>& dictionary) {
    for (int t = 0; t < EnumCount<UnitType>(); ++t) {
      const UnitType type = static_cast<UnitType>(t);
      if (!dictionary.contains(type)) Fail(File(field), field, "no entry for '" + std::string(EnumName(type)) + "'");
    }
  }

  // The rows form a chain of tool ranges: the first begins at Tool1 and each later one begins at
  // the maximum of the row before it. If one row ends at the tool with value 2, the next must
  // start at 2 as well; starting at 3 is reported as a gap, starting at 1 as an overlap.
  void CheckHouses() {
    const std::string file = File("houseDatabase");
    const auto& rows = d_.houseDatabase.datas;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string at = "rows[" + std::to_string(i) + "]";
      const auto& row = rows[i];
      NeedRow("toolDatabase", d_.toolDatabase.datas.size(), row.minToolType, file, at + ".minToolType");
      NeedRow("toolDatabase", d_.toolDatabase.datas.size(), row.maxToolType, file, at + ".maxToolType");
      NeedRow("pickableDatabase", d_.pickableDatabase.datas.size(), row.mainPickable, file, at + ".mainPickable");
      // Tools are compared by their order in the enumeration. A row whose minimum and maximum are
      // equal passes.
      if (row.maxToolType < row.minToolType) {
        Fail(file, at + ".maxToolType",
             std::string(EnumName(row.maxToolType)) + " comes before the age's minimum " +
                 std::string(EnumName(row.minToolType)));
      }
      if (i == 0 && row.minToolType != ToolType::Tool1) {
        Fail(file, at + ".minToolType", "the first age starts with Tool1, not " + std::string(EnumName(row.minToolType)));
      }
      if (i > 0 && row.minToolType != rows[i - 1].maxToolType) {
        Fail(file, at + ".minToolType",
             "the age must start with the previous age's maximum " + std::string(EnumName(rows[i - 1].maxToolType)) +
                 ", not " + std::string(EnumName(row.minToolType)));
      }
    }
    // Only a shortage is reported; more house rows than levels are accepted.
    if (rows.size() < d_.levels.size()) {
      Fail(file, "rows",
           std::to_string(d_.levels.size()) + " levels need as many house rows, but there are " +
               std::to_string(rows.size()));
    }
  }

  // Level N re-places the rooms of the N - 1 worlds before it; a longer list would reach past the
  // house's rooms when the world is first entered.
  // Every unit, room and re-placed room stands on land: inside the rim, where the ground turns
  // into shore.
  void CheckLevels() {
    for (std::size_t i = 0; i < d_.levels.size(); ++i) {
      const LevelData& level = d_.levels[i];
      const std::string file = File("levels[" + std::to_string(i) + "]");
      const std::size_t legacy = level.legacyRoomDatas.size();
      // The zero-based index equals the number of worlds before this one: levels[2], shown as
      // level 3, may list at most 2 legacy rooms. A shorter list passes.
      if (legacy > i) {
        Fail(file, "legacyRoomDatas",
             std::to_string(legacy) + " legacy rooms, but level " + std::to_string(i + 1) + " follows only " +
                 std::to_string(i) + (i == 1 ? " world" : " worlds"));
      }
      // Land ends 3 units inside the radius, and height is ignored. With a radius of 20 the limit
      // is 17: a position with x 12 and z 9 lies 15 from the centre and passes, while x 15 and z
      // 10 lies about 18 away and is reported. A distance exactly at the limit passes.
      const float land = level.visualData.radius - 3.0f;
      auto onLand = [&](const glm::vec3& position, const std::string& path) {
        const float distance = glm::length(glm::vec2(position.x, position.z));
        if (distance <= land) return;
        Fail(file, path,
             "stands " + std::to_string(distance) + " from the centre, off the island (land ends at " +
                 std::to_string(land) + ")");
      };
      const auto& units = level.worldShallowData.unitDatas;
      // Unit slots may be null and are skipped, but they still count in the index, so the reported
      // path matches the position in the authored list.
      for (std::size_t u = 0; u < units.size(); ++u)
        if (units[u]) onLand(units[u]->position, "worldShallowData.unitDatas[" + std::to_string(u) + "].position");
      onLand(level.roomData.position, "roomData.position");
      // A room's farm or barrack opens once the house reaches its level: one past the authored
      // levels would never open.
      const auto& buildings = level.roomData.buildings;
      for (std::size_t b = 0; b < buildings.size(); ++b) {
        if (!buildings[b]) continue;
        const int usableAt = buildings[b]->usableAt;
        // The upper bound is inclusive because levels are counted from 1 here. With 3 levels the
        // values 0 to 3 pass, while -1 and 4 are reported.
        if (usableAt < 0 || usableAt > static_cast<int>(d_.levels.size()))
          Fail(file, "roomData.buildings[" + std::to_string(b) + "].usableAt",
               "level " + std::to_string(usableAt) + " is not authored (1 to " + std::to_string(d_.levels.size()) + ")");
        // The cast gives null for a building that is not an unlocker, so the further rules apply
        // to unlockers alone.
        if (const auto* unlocker = dynamic_cast<const UnlockerData*>(buildings[b].get()))
          CheckUnlocker(*unlocker, file, "roomData.buildings[" + std::to_string(b) + "]");
      }
      for (std::size_t r = 0; r < legacy; ++r)
        onLand(level.legacyRoomDatas[r].newPosition, "legacyRoomDatas[" + std::to_string(r) + "].newPosition");
      CheckPortalOutOfTheWay(level, file);
    }
  }

  // How far the exit portal stands at least from every straight way between a node of the world
  // and its room or one of the room's buildings: the portal's trigger and the hero's sensor reach
  // two and a half between them, and a hero walks a little to either side of the straight line.
  static constexpr float kPortalClearance = 4.0f;

  // Drops the height: the result's y holds the world's z. Distances and printed coordinates below
  // are therefore on the ground plane.
  static glm::vec2 Ground(const glm::vec3& position) { return {position.x, position.z}; }

  // Measures to the stretch between the two ends, not to the endless line through them, by
  // clamping the projection to 0..1. For a way from (0, 0) to (10, 0), the point (4, 3) projects
  // to 0.4 and lies 3 away; the point (13, 4) projects to 1.3, is clamped to the end (10, 0) and
  // lies 5 away.
  static float DistanceToWay(glm::vec2 point, glm::vec2 from, glm::vec2 to) {
    const glm::vec2 way = to - from;
    const float length2 = glm::dot(way, way);
    // A node standing exactly on a base gives a way of length zero. The guard avoids dividing by
    // zero and leaves the plain distance to that one point.
    const float along = length2 > 0.0f ? glm::clamp(glm::dot(point - from, way) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(from + way * along - point);
  }

  static std::string At(glm::vec2 point) {
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << "(" << point.x << ", " << point.y << ")";
    return out.str();
  }

  // An open portal takes a hero holding the age's last tool as soon as it walks in: one standing
  // in the way between the nodes and the base sends the hero on to the next age while it is still
  // carrying loads to the room's farm and barrack.
  void CheckPortalOutOfTheWay(const LevelData& level, const std::string& file) {
    const auto& units = level.worldShallowData.unitDatas;
    // The first base is the room itself. Building positions are offsets from the room, so the
    // room's position is added before the height is dropped.
    std::vector<glm::vec2> bases{Ground(level.roomData.position)};
    for (const auto& building : level.roomData.buildings)
      if (building) bases.push_back(Ground(level.roomData.position + building->position));
    for (std::size_t p = 0; p < units.size(); ++p) {
      if (!units[p] || units[p]->type != UnitType::Portal) continue;
      const glm::vec2 portal = Ground(units[p]->position);
      // The way the portal stands closest to.
      float closest = kPortalClearance;
      glm::vec2 closestNode{0.0f};
      glm::vec2 closestBase{0.0f};
      for (const auto& node : units) {
        // Only resource nodes count as the outer end of a way; other units, the portal included,
        // are passed over.
        if (!node || node->type != UnitType::Resource) continue;
        for (const glm::vec2 base : bases) {
          const float distance = DistanceToWay(portal, Ground(node->position), base);
          if (distance >= closest) continue;
          closest = distance;
          closestNode = Ground(node->position);
          closestBase = base;
        }
      }
      if (closest >= kPortalClearance) continue;
      std::ostringstream problem;
      problem.precision(1);
      problem << std::fixed << "the exit portal stands " << closest << " from the way between the node at "
              << At(closestNode) << " and the base at " << At(closestBase) << "; an open portal takes the hero who "
              << "walks in, so it must stand at least " << kPortalClearance
              << " off every way from a node to the room and its buildings";
      Fail(file, "worldShallowData.unitDatas[" + std::to_string(p) + "].position", problem.str());
    }
  }

  // Filled, an unlocker gives way to its building, which takes its place and its slot: one that
  // unlocks nothing (or another unlocker) would leave the room short of a building for good.
  void CheckUnlocker(const UnlockerData& unlocker, const std::string& file, const std::string& at) {
    // A borrowed pointer; the unlocker keeps the building.
    const BuildingData* unlocked = unlocker.unlockedBuildingData.get();
    if (!unlocked || unlocked->type == UnitType::Unlocker || unlocked->type == UnitType::Room) {
      Fail(file, at + ".unlockedBuildingData", "an unlocker must unlock a farm or a barrack");
      // Leaves before the position test, which would otherwise dereference a null building.
      return;
    }
    // Compares all three axes, height included, with a tolerance of 0.01 so that small rounding
    // differences in authored numbers do not count.
    if (glm::length(unlocked->position - unlocker.position) > 0.01f)
      Fail(file, at + ".unlockedBuildingData.position", "the unlocked building must stand where its unlocker stands");
  }

  void CheckTables() {
    const std::size_t tools = d_.toolDatabase.datas.size();
    for (std::size_t i = 0; i < d_.toolDatabase.datas.size(); ++i) {
      // Tool rows are found by position elsewhere in these checks, so row i must describe the tool
      // whose value is i. Two swapped rows would satisfy every size check and still give each tool
      // the other's numbers.
      const ToolType expected = static_cast<ToolType>(i);
      if (d_.toolDatabase.datas[i].toolType != expected) {
        Fail(File("toolDatabase"), "rows[" + std::to_string(i) + "].toolType",
             "row " + std::to_string(i) + " is " + std::string(EnumName(expected)) + ", not " +
                 std::string(EnumName(d_.toolDatabase.datas[i].toolType)));
      }
    }
    // Every evolver's hit damage is the enemy row of its tool, the hero's included.
    if (d_.enemyDatabase.datas.size() < tools) {
      Fail(File("enemyDatabase"), "rows",
           std::to_string(tools) + " tools need as many enemy rows (each evolver's damage per hit), but there are " +
               std::to_string(d_.enemyDatabase.datas.size()));
    }
    // A node's required tool must have a row in the tool table. The next two loops hold effigies
    // to the same rule and farms to the pickable table.
    for (std::size_t i = 0; i < d_.resourceDatabase.datas.size(); ++i) {
      NeedRow("toolDatabase", tools, d_.resourceDatabase.datas[i].requiredTool, File("resourceDatabase"),
              "rows[" + std::to_string(i) + "].requiredTool");
    }
    for (std::size_t i = 0; i < d_.effigyDatabase.datas.size(); ++i) {
      NeedRow("toolDatabase", tools, d_.effigyDatabase.datas[i].requiredTool, File("effigyDatabase"),
              "rows[" + std::to_string(i) + "].requiredTool");
    }
    for (std::size_t i = 0; i < d_.farmDatabase.datas.size(); ++i) {
      NeedRow("pickableDatabase", d_.pickableDatabase.datas.size(), d_.farmDatabase.datas[i].pickableType,
              File("farmDatabase"), "rows[" + std::to_string(i) + "].pickableType");
    }
  }

  // What a number of the tables must be: above zero where it divides, lasts, holds or costs
  // something (a zero there stalls, loops or divides by zero), at least zero where it counts.
  enum class Sign { Positive, NotNegative };
  // One rule for one number: the key as the row's field list spells it, the bound it must meet,
  // and the words shown in brackets in the message. The texts are held as bare pointers, so they
  // must outlive the check, as string literals do.
  struct NumberRule {
    const char* key;
    Sign sign;
    const char* meaning;
  };

  // The authored numbers of a row by key, read through its field list (private ones included).
  struct NumberFields {
    std::map<std::string, double> values;
    template <class T>
    void operator()(const char* key, T& value) {
      // Strings, enumerations, nested objects and booleans are dropped at compile time, so a rule
      // that names such a field finds no value to test. Integers and floats are both stored as
      // double, which lets one comparison serve them all.
      if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) values[key] = static_cast<double>(value);
    }
  };

  // Takes the row by value, so the field visitor gets a modifiable copy and the const authored row
  // stays untouched.
  template <class Row>
  static std::map<std::string, double> NumbersOf(Row row) {
    NumberFields fields;
    row.Fields(fields);
    return std::move(fields.values);
  }

  template <class Row>
  void CheckRow(const Row& row, std::initializer_list<NumberRule> rules, const std::string& file, const std::string& at) {
    const std::map<std::string, double> values = NumbersOf(row);
    for (const NumberRule& rule : rules) {
      // A key that the row's field list does not offer is passed over without a message, so a rule
      // takes effect only when its spelling matches that list exactly. Renaming a field there
      // means renaming it in the rules too.
      const auto it = values.find(rule.key);
      if (it != values.end()) CheckNumber(it->second, rule, file, Join(at, rule.key));
    }
  }

  // Applies the same rules to every row of a table. The path passes through PathIn, so a fault in
  // row 2 reads "farmDatabase.rows[2].capacity" in the index but "rows[2].capacity" in the table's
  // own file.
  template <class Row>
  void CheckRows(const std::string& field, const std::vector<Row>& rows, std::initializer_list<NumberRule> rules) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      CheckRow(rows[i], rules, File(field), PathIn(field, "rows[" + std::to_string(i) + "]"));
  }

  void CheckNumber(double value, const NumberRule& rule, const std::string& file, const std::string& path) {
    // Zero passes only the NotNegative rule. A NaN makes either comparison false and is refused
    // under both.
    const bool ok = rule.sign == Sign::Positive ? value > 0.0 : value >= 0.0;
    if (ok) return;
    // A stream prints 0.5 as "0.5", where std::to_string would pad it to "0.500000".
    std::ostringstream shown;
    shown << value;
    Fail(file, path,
         std::string(rule.sign == Sign::Positive ? "must be above 0" : "must not be negative") + " (" + rule.meaning +
             "), not " + shown.str());
  }

  void CheckNumbers() {
    constexpr Sign P = Sign::Positive;
    constexpr Sign N = Sign::NotNegative;
    CheckRows("toolDatabase", d_.toolDatabase.datas,
              {{"baseCapacity", P, "the carry it adds"}, {"require", P, "the resources its evolution costs"}});
    CheckRows("resourceDatabase", d_.resourceDatabase.datas, {{"capacity", P, "the stock a node holds"}});
    CheckRows("pickableDatabase", d_.pickableDatabase.datas, {{"reward", N, "what a pick-up is worth"}});
    CheckRows("farmDatabase", d_.farmDatabase.datas,
              {{"secondPerSpawn", P, "seconds between two goods"},
               {"limit", P, "the goods a farm holds"},
               {"capacity", P, "what the farm costs"}});
    CheckRows("barrackDatabase", d_.barrackDatabase.datas,
              {{"capacity", P, "what the barrack costs"},
               {"minionPower", P, "a worker's damage per hit"},
               {"minionSpeed", P, "a worker's speed"},
               {"minionCapacity", P, "a worker's carry"}});
    CheckRows("outpostDatabase", d_.outpostDatabase.datas, {{"capacity", P, "what the outpost costs"}});
    CheckRows("effigyDatabase", d_.effigyDatabase.datas,
              {{"capacity", P, "the stock an effigy holds"}, {"reward", N, "the gems it gives"}});
    CheckRows("enemyDatabase", d_.enemyDatabase.datas,
              {{"hp", P, "hit points"},
               {"yield", N, "the gems it drops"},
               {"capacity", P, "its carry"},
               {"speed", P, "its speed"},
               {"damage", P, "the damage of a hit with this tool"}});
    CheckRows("creatureDatabase", d_.creatureDatabase.datas,
              {{"hp", P, "hit points"},
               {"capacity", P, "the stock it holds"},
               {"damage", N, "its damage per hit"},
               {"walkSpeed", P, "its speed"},
               {"runSpeed", P, "its speed"},
               {"pickableCount", N, "goods dropped"},
               {"fragmentCount", N, "fragments dropped"}});
    CheckRows("unitRules", d_.unitRules, {{"healDuration", P, "seconds of health regeneration per point"}});
    // This section is one record, not a table, so the empty path makes PathIn return the section's
    // name in the index and the file's root elsewhere. The deploy settings below work the same
    // way.
    CheckRow(d_.gameVisualData,
             {{"portalDuration", P, "seconds"},
              {"pickableMaxVisualEmit", N, "a count"},
              {"enemyMaxValuelessFragmentEmit", N, "a count"},
              {"resourceMaxFragmentEmit", N, "a count"},
              {"playerZoneDamageMaxValuelessEmit", N, "a count"}},
             File("gameVisualData"), PathIn("gameVisualData", ""));
    CheckRow(d_.deploySettings,
             {{"deployDuration", P, "seconds a whole carry takes to deposit"},
              {"deployPercentagePerInterval", P, "the share of a carry each chunk moves"},
              {"waitPerDowngrade", P, "seconds between two looks at an empty carrier"}},
             File("deploySettings"), PathIn("deploySettings", ""));
    // Shared by the numbered levels and the separate saber level, so a rule added here holds for
    // both.
    auto level = [&](const LevelData& data, const std::string& file) {
      CheckRow(data.visualData, {{"radius", P, "the island's radius"}, {"shoreDistance", N, "the shore's width"}}, file,
               "visualData");
      for (std::size_t r = 0; r < data.legacyRoomDatas.size(); ++r)
        CheckRow(data.legacyRoomDatas[r], {{"subMax", N, "the deposits a re-placed room takes"}}, file,
                 "legacyRoomDatas[" + std::to_string(r) + "]");
    };
    for (std::size_t i = 0; i < d_.levels.size(); ++i) level(d_.levels[i], File("levels[" + std::to_string(i) + "]"));
    level(d_.saberLevelData, File("saberLevelData"));
  }

  // Each unit rule picks its group by number, and that number must exist in three parallel lists
  // of the visual data. A miss is reported against the list that is too short, not against the
  // unit rule. With 4 colours, a groupIndex of 3 passes and 4 is reported.
  void CheckVisual() {
    const std::string file = File("gameVisualData");
    const VisualData& v = d_.gameVisualData;
    for (std::size_t i = 0; i < d_.unitRules.size(); ++i) {
      const int group = d_.unitRules[i].groupIndex;
      const std::string name(EnumName(static_cast<UnitType>(i)));
      const std::string at = File("unitRules") + " rows[" + std::to_string(i) + "].groupIndex";
      NeedRow("groupColors", v.groupColors.size(), group, name + " group", file, "groupColors");
      NeedRow("groupLevelBarColors", v.groupLevelBarColors.size(), group, name + " group", file, "groupLevelBarColors");
      NeedRow("groupParticles", v.groupParticles.size(), group, name + " group", file, "groupParticles");
    }
    if (v.toolNames.size() < d_.toolDatabase.datas.size()) {
      Fail(file, "toolNames",
           std::to_string(d_.toolDatabase.datas.size()) + " tools need as many names, but there are " +
               std::to_string(v.toolNames.size()));
    }
    // The house rows stand for the ages here, so adding an age means adding an icon as well.
    if (v.globalResourceIconInsers.size() < d_.houseDatabase.datas.size()) {
      Fail(file, "globalResourceIconInsers",
           "one icon per age is needed (" + std::to_string(d_.houseDatabase.datas.size()) + "), but there are " +
               std::to_string(v.globalResourceIconInsers.size()));
    }
  }

  // Saved-record templates: every enumeration value they hold must index an authored row, and the
  // model of every placed unit must have a pool of its name.
  void CheckRecords() {
    // This first half works on the raw JSON, where an enumeration may still be a misspelt name;
    // the second half works on the typed objects, where numbers can be tested against their
    // ranges.
    for (const auto& record : d_.authoredRecords) Walk(record.value, record.file, record.path);
    // The numbers that index a table or count something obey the rules a save file is read by;
    // a template is refused where a save would have been brought into range.
    const SavedRangeCheck ranges(&d_);
    // Repair corrects the object it is given, so it gets a throwaway clone and only its report is
    // used. If no clone comes back, the check is passed over.
    if (auto save = engine::serialization::DeepClone(d_.defaultSaveData))
      Refuse(ranges.Repair(*save), File("defaultSaveData"), PathIn("defaultSaveData", ""));
    auto level = [&](const LevelData& data, const std::string& field) {
      const std::string file = File(field);
      const std::string at = PathIn(field, "");
      // Here the full path goes into Repair, which writes it into its lines, and Refuse gets an
      // empty prefix. The save template does the reverse: Repair gets no path and Refuse adds the
      // prefix. Passing it to both would print it twice.
      if (auto world = engine::serialization::DeepClone(data.worldShallowData))
        Refuse(ranges.Repair(*world, Join(at, "worldShallowData")), file, "");
      if (auto room = engine::serialization::DeepClone(data.roomData))
        Refuse(ranges.Repair(*room, Join(at, "roomData")), file, "");
    };
    for (std::size_t i = 0; i < d_.levels.size(); ++i) level(d_.levels[i], "levels[" + std::to_string(i) + "]");
    level(d_.saberLevelData, "saberLevelData");
  }

  // Each line of a range check ("<path>: <value> is outside ...; read as ...") as a refusal, without
  // what a save would have been read as: content is refused, not repaired.
  void Refuse(const std::vector<std::string>& lines, const std::string& file, const std::string& path) {
    for (const std::string& line : lines) {
      // Given "a.b: 9 is outside 0 to 5; read as 5", this keeps "a.b: 9 is outside 0 to 5", and
      // the first colon then splits it into the path "a.b" and the problem "9 is outside 0 to 5".
      // A line without "; " is kept whole, because substr accepts npos as a length.
      const std::string fault = line.substr(0, line.find("; "));
      const std::size_t colon = fault.find(": ");
      if (colon == std::string::npos) {
        Fail(file, path, fault);
      } else {
        Fail(file, Join(path, fault.substr(0, colon)), fault.substr(colon + 2));
      }
    }
  }

  // An enumeration value as a saved record holds it: an integer, or a member name.
  template <class E>
  std::optional<E> Member(const json& value, const std::string& file, const std::string& path) {
    // The range is tested as long long before the cast, so an oversized number cannot be narrowed
    // into a valid member. For an enumeration of 5 members, 0 to 4 pass, while 5, -1, 2.0 and an
    // unknown name fall through to the failure below.
    if (value.is_number_integer()) {
      const long long i = value.get<long long>();
      if (i >= 0 && i < EnumCount<E>()) return static_cast<E>(i);
    } else if (value.is_string()) {
      if (auto e = EnumFromName<E>(value.get<std::string>())) return e;
    }
    Fail(file, path, "'" + value.dump() + "' is not a valid value here");
    // The empty result tells the caller to leave out its row and pool tests, so one bad value
    // gives one message instead of several.
    return std::nullopt;
  }

  template <class E>
  void NeedPool(E member, const std::string& file, const std::string& path) {
    // The pool is looked up by the member's own spelling, so renaming an enumeration member
    // requires renaming its pool as well.
    if (!PoolFromName(EnumName(member))) {
      Fail(file, path, "no pool is named '" + std::string(EnumName(member)) + "'");
    }
  }

  static bool IsPoolKey(const std::string& key) {
    std::string lower;
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII text, hence the cast.
    for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Any letter case matches, but only at the end of the key: "hitPool" and "HitPoolKey" are pool
    // keys, "poolSize" is not.
    return lower.size() >= 4 && (lower.ends_with("pool") || lower.ends_with("poolkey"));
  }

  // Goes through the JSON depth first and builds the key path on the way: "[2]" for an array
  // element, ".key" for an object member. Anything else ends the descent. A key with a rule of its
  // own is checked on the spot and not descended into; the remaining values are walked further.
  void Walk(const json& node, const std::string& file, const std::string& path) {
    if (node.is_array()) {
      for (std::size_t i = 0; i < node.size(); ++i) Walk(node[i], file, path + "[" + std::to_string(i) + "]");
      return;
    }
    if (!node.is_object()) return;
    // Settled before the loop because the toolType rule depends on it, and nlohmann::json iterates
    // an object's keys in sorted order by default, so "toolType" comes before "type".
    std::optional<UnitType> unitType;
    // Only unit records carry a unit type (other records have a "type" of their own kind).
    const bool unitRecord = node.contains("position") || node.contains("$type");
    if (unitRecord && node.contains("type")) unitType = Member<UnitType>(node["type"], file, Join(path, "type"));
    // The record's class name marks an enemy even if "type" is absent or holds something else.
    if (node.contains("$type") && node["$type"] == "Enemy.EnemyData") unitType = UnitType::Enemy;
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      const json& value = it.value();
      const std::string at = Join(path, key);
      if (key == "type" && unitRecord) {
        // Already checked above; testing it again would report a bad unit type twice. In a record
        // that is not a unit, "type" reaches the last branch and is left alone.
        continue;
      } else if (key == "resourceType") {
        if (auto e = Member<ResourceType>(value, file, at)) {
          NeedRow("resourceDatabase", d_.resourceDatabase.datas.size(), *e, file, at);
          NeedPool(*e, file, at);
        }
      } else if (key == "farmType") {
        if (auto e = Member<FarmType>(value, file, at)) {
          NeedRow("farmDatabase", d_.farmDatabase.datas.size(), *e, file, at);
          NeedPool(*e, file, at);
        }
      } else if (key == "barrackType") {
        if (auto e = Member<BarrackType>(value, file, at)) {
          // A barrack needs only its row here; unlike farms and resources, no pool of the same
          // name is demanded. Collectables and pickables are treated likewise.
          NeedRow("barrackDatabase", d_.barrackDatabase.datas.size(), *e, file, at);
        }
      } else if (key == "effigyType") {
        if (auto e = Member<EffigyType>(value, file, at)) {
          NeedRow("effigyDatabase", d_.effigyDatabase.datas.size(), *e, file, at);
          NeedPool(*e, file, at);
        }
      } else if (key == "outpostType") {
        if (auto e = Member<OutpostType>(value, file, at)) {
          NeedRow("outpostDatabase", d_.outpostDatabase.datas.size(), *e, file, at);
          NeedPool(*e, file, at);
        }
      } else if (key == "roomType") {
        if (auto e = Member<RoomType>(value, file, at)) {
          // A room type indexes two tables, so a new one needs a row in both.
          NeedRow("roomDatabase", d_.roomDatabase.datas.size(), *e, file, at);
          NeedRow("houseDatabase", d_.houseDatabase.datas.size(), *e, file, at);
        }
      } else if (key == "creatureType") {
        if (auto e = Member<CreatureType>(value, file, at)) {
          NeedRow("creatureDatabase", d_.creatureDatabase.datas.size(), *e, file, at);
          NeedPool(*e, file, at);
        }
      } else if (key == "collectableType") {
        if (auto e = Member<CollectableType>(value, file, at)) {
          NeedRow("collectableDatabase", d_.collectableDatabase.datas.size(), *e, file, at);
        }
      } else if (key == "pickableType") {
        if (auto e = Member<PickableType>(value, file, at)) {
          NeedRow("pickableDatabase", d_.pickableDatabase.datas.size(), *e, file, at);
        }
      } else if (key == "toolType" || key == "maxTool" || key == "lastToolStar" || key == "maxToolTypeUnlocked") {
        if (auto e = Member<ToolType>(value, file, at)) {
          NeedRow("toolDatabase", d_.toolDatabase.datas.size(), *e, file, at);
          // An enemy's tool also selects its row in the enemy table. An unset unitType compares
          // unequal to Enemy, so records of unknown type skip this test.
          if (key == "toolType" && unitType == UnitType::Enemy) {
            NeedRow("enemyDatabase", d_.enemyDatabase.datas.size(), *e, file, at);
          }
        }
      } else if (value.is_string() && IsPoolKey(key)) {
        if (!PoolFromName(value.get<std::string>())) {
          Fail(file, at, "no pool is named '" + value.get<std::string>() + "'");
        }
      } else {
        Walk(value, file, at);
      }
    }
  }

  // Puts a dot only between two non-empty parts: "a" and "b" give "a.b", and if either is empty
  // the other comes back alone. Array indices are appended directly, without Join.
  static std::string Join(const std::string& path, const std::string& key) {
    if (key.empty()) return path;
    return path.empty() ? key : path + "." + key;
  }

  // Not owned: the GameData must outlive the checker.
  const GameData& d_;
  std::vector<std::string> errors_;
};

}  // namespace

// An empty result means that no check found a problem. The checker lives only for this call, so
// the reference it keeps stays valid throughout.
std::vector<std::string> CheckGameData(const GameData& data) { return Checker(data).Run(); }

// Lists the keys in a fixed order and keeps duplicates, since each entry records a separate place
// of use. CheckLocalizationFiles relies on that order to name the first place when a key is
// missing.
std::vector<LocalizationKeyUse> CollectLocalizationKeys(const GameData& data) {
  std::vector<LocalizationKeyUse> keys;
  auto add = [&](const std::string& key, const std::string& field, const std::string& path) {
    // A text left empty asks for no translation, so it is not listed as a key.
    if (key.empty()) return;
    // Falls back to the index's name in the same way as Checker::File.
    auto it = data.sources.find(field);
    keys.push_back({key, it == data.sources.end() ? std::string("GameData.json") : it->second, path});
  };
  for (std::size_t i = 0; i < data.levels.size(); ++i) {
    add(data.levels[i].visualData.ageName, "levels[" + std::to_string(i) + "]", "visualData.ageName");
  }
  add(data.saberLevelData.visualData.ageName, "saberLevelData", "visualData.ageName");
  for (std::size_t i = 0; i < data.roomDatabase.datas.size(); ++i) {
    add(data.roomDatabase.datas[i].displayName, "roomDatabase", "rows[" + std::to_string(i) + "].displayName");
  }
  for (std::size_t i = 0; i < data.collectableDatabase.datas.size(); ++i) {
    add(data.collectableDatabase.datas[i].getText, "collectableDatabase", "rows[" + std::to_string(i) + "].getText");
  }
  const VisualData& v = data.gameVisualData;
  // The name on the left becomes the reported path, so it must match the key in the data. The
  // pointers avoid copying the strings and stay valid because `v` refers into the caller's data.
  const std::pair<const char*, const std::string*> messages[] = {
      {"diedToZoneMessage", &v.diedToZoneMessage},
      {"diedToEnemiesMessage", &v.diedToEnemiesMessage},
      {"insufficientFundsMessage", &v.insufficientFundsMessage},
      {"itemSold", &v.itemSold},
      {"noInventorySpaceMessage", &v.noInventorySpaceMessage},
      {"itemsSoldOut", &v.itemsSoldOut},
      {"restoreSuccess", &v.restoreSuccess},
      {"haveNotPurchased", &v.haveNotPurchased},
  };
  for (const auto& [name, value] : messages) add(*value, "gameVisualData", name);
  for (std::size_t i = 0; i < v.toolNames.size(); ++i) {
    add(v.toolNames[i], "gameVisualData", "toolNames[" + std::to_string(i) + "]");
  }
  const std::pair<const char*, const std::vector<std::string>*> formatLists[] = {
      {"chestFormatList", &v.chestFormatList},
      {"chestFormatListShop", &v.chestFormatListShop},
  };
  for (const auto& [name, list] : formatLists) {
    for (std::size_t i = 0; i < list->size(); ++i)
      add((*list)[i], "gameVisualData", std::string(name) + "[" + std::to_string(i) + "]");
  }
  add(v.sellPriceInfoFormat, "gameVisualData", "sellPriceInfoFormat");
  // The equipment items' names, read from the raw table (its own loader reports its other faults).
  const json& items = data.metaItemDatabase;
  // This table is raw JSON, so its shape is tested step by step: operator[] on a const json is
  // undefined for a key that is absent. Entries without a string title are skipped, but their
  // index still counts in the reported path.
  if (items.is_object() && items.contains("metaItems") && items["metaItems"].is_array()) {
    const json& list = items["metaItems"];
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].is_object() && list[i].contains("title") && list[i]["title"].is_string())
        add(list[i]["title"].get<std::string>(), "metaItemDatabase", "metaItems[" + std::to_string(i) + "].title");
    }
  }
  return keys;
}

// Opens `path` but names the file as `shown` in messages, so reports do not depend on where the
// content folder lies. On failure it appends to `errors` and returns nothing; the caller has only
// to test the result.
std::optional<Localization> ReadLanguageFile(const std::filesystem::path& path, const std::string& shown,
                                             std::vector<std::string>& errors) {
  std::string reason;
  const auto text = engine::Files::ReadWhole(path, &reason);
  if (!text) {
    errors.push_back(shown + ": cannot be opened" + (reason.empty() ? "" : ": " + reason));
    return std::nullopt;
  }
  std::string error;
  auto language = Localization::Parse(*text, shown, &error);
  if (!language) errors.push_back(error);
  return language;
}

std::vector<std::string> CheckLocalizationFiles(const GameData& data, const std::filesystem::path& contentDir,
                                                std::span<const std::string_view> codeKeys) {
  std::vector<std::string> errors;
  const std::filesystem::path folder = contentDir / "localization";
  // A path ending in a separator has an empty filename: "data/content/" yields "" there, but its
  // parent path is "data/content", whose filename is "content". Both spellings thus show the same
  // folder name.
  const std::filesystem::path name =
      contentDir.filename().empty() ? contentDir.parent_path().filename() : contentDir.filename();
  const std::string shownFolder = name.string() + "/localization/";
  const auto zh = ReadLanguageFile(folder / "zh.json", shownFolder + "zh.json", errors);
  const auto en = ReadLanguageFile(folder / "en.json", shownFolder + "en.json", errors);
  // Both files are read before this test, so faults in both appear in one run. Without both
  // languages the comparisons below have nothing to compare, so only the reading errors are
  // returned.
  if (!zh || !en) return errors;
  // One loop for each direction is needed: this one finds keys that English lacks, the next those
  // that Chinese lacks. Both also cover keys that nothing in the data or code uses.
  for (const auto& [key, text] : zh->language) {
    if (!en->Find(key)) errors.push_back(shownFolder + "zh.json: language." + key + ": no English text for this key");
  }
  for (const auto& [key, text] : en->language) {
    if (!zh->Find(key)) errors.push_back(shownFolder + "en.json: language." + key + ": no Chinese text for this key");
  }
  std::vector<LocalizationKeyUse> uses = CollectLocalizationKeys(data);
  // Added after the data's keys, so a missing key used in both is reported at its place in the
  // data.
  for (std::string_view key : codeKeys) uses.push_back({std::string(key), "game/ui/TextKeys.h", "kCodeKeys"});
  std::set<std::string> seen;
  for (const auto& use : uses) {
    const bool inZh = zh->Find(use.key) != nullptr;
    const bool inEn = en->Find(use.key) != nullptr;
    // The left test short-circuits, so only missing keys enter `seen`, and insert reports whether
    // the key is new. A key used in three places and absent from en.json gives one message here,
    // at its first use.
    if ((inZh && inEn) || !seen.insert(use.key).second) continue;
    // At least one language lacks the key at this point, so once "both" is ruled out, a key found
    // in zh.json must be missing from en.json.
    const char* missing = !inZh && !inEn ? "both language files" : (!inZh ? "zh.json" : "en.json");
    errors.push_back(DataErrorMessage(use.file, use.path, "localisation key '" + use.key + "' is missing from " + missing));
  }
  return errors;
}

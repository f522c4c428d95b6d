#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/foundation/LevelVisualData.h"
#include "game/foundation/SavedRecordReader.h"
#include "game/world/RoomData.h"
#include "game/world/WorldData.h"

// One world: its look, its room vision range, and the records a fresh world starts from.
// The saved-record templates are always deep-copied (DeepClone) before the game mutates them, so
// the authored data never changes.
struct LevelData {
  // A position and vision range that override a saved room record when the world loads.
  struct RoomLegacyData {
    glm::vec3 newPosition{0.0f};
    glm::vec2 newVisionRange{0.0f};
    int subMax{0};

    RoomLegacyData() = default;
    /// Built from the six authored values in order: position x, y, z, vision min, max, sub max.
    RoomLegacyData(float x, float y, float z, float visionMin, float visionMax, int subMaxValue)
        : newPosition(x, y, z), newVisionRange(visionMin, visionMax), subMax(subMaxValue) {}

    template <class V>
    void Fields(V& v) {
      v("newPosition", newPosition);
      v("newVisionRange", newVisionRange);
      v("subMax", subMax);
    }
  };

  LevelVisualData visualData{};
  /// Room vision radius when empty (x) and complete (y).
  glm::vec2 visionRadiusRange{0.0f};
  /// The initial units, copied into a fresh world record.
  WorldData worldShallowData{};
  std::vector<RoomLegacyData> legacyRoomDatas{};
  /// Appended to the house when this world is first entered.
  RoomData roomData{};
  /// Mission definitions of this world.
  nlohmann::json missionLibrary{};

  /// Authoring operations: append a fresh record to `roomData.buildings` (a farm, a barrack, or
  /// an unlocker that becomes a fresh farm or barrack once filled).
  void AddFarm();
  void AddBarrack();
  void AddUnlockerFarm();
  void AddUnlockerBarrack();

  template <class V>
  void Fields(V& v) {
    v("visualData", visualData);
    v("visionRadiusRange", visionRadiusRange);
    v("worldShallowData", worldShallowData);
    v("legacyRoomDatas", legacyRoomDatas);
    v("roomData", roomData);
    v("missionLibrary", missionLibrary);
  }
};

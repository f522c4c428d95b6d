#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/foundation/LevelVisualData.h"

// One world: its look, its room vision range, and the records a fresh world starts from.
// The saved-record parts are kept as authored JSON and always deep-copied through the save
// serializer before the game mutates them, so the template is never changed.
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
  /// `World.Data`: the initial units, copied into a fresh world record.
  nlohmann::json worldShallowData{};
  std::vector<RoomLegacyData> legacyRoomDatas{};
  /// `Room.RoomData` appended to the house when this world is first entered.
  nlohmann::json roomData{};
  /// Mission definitions of this world.
  nlohmann::json missionLibrary{};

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

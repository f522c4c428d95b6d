#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// A recorded procedural motion (a tool's idle, walk, attack or deploy cycle): one pose per sample
// and the cycle fractions at which the motion raises its trigger (the hit of a swing).
struct SplineMotionRecordData {
  /// Euler angles in degrees per sample.
  std::vector<glm::vec3> angles;
  /// Local positions per sample; as many as `angles`.
  std::vector<glm::vec3> positions;
  /// Fractions of the cycle in [0, 1], ascending.
  std::vector<float> triggers;

  /// Number of poses in one cycle.
  std::size_t SampleCount() const { return angles.size(); }

  /// Reads {"angles": [[x, y, z], …], "positions": [[x, y, z], …], "triggers": [f, …]}. On a
  /// malformed record returns false, leaves `out` untouched and names the key path in `error`
  /// ("positions[3]: expected 3 numbers").
  static bool FromJson(const nlohmann::json& json, SplineMotionRecordData& out, std::string& error);
  /// Reads a record file; `error` starts with the path.
  static bool LoadFile(const std::string& path, SplineMotionRecordData& out, std::string& error);
  nlohmann::json ToJson() const;
};

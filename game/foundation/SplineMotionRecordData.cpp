/*
 * Converts motion records between JSON and memory and refuses data the player could not use.
 * LoadFile reads and parses the text, then passes it to FromJson, which checks both vector lists
 * through ReadVectors and then the triggers. Errors gain detail on the way out: the inner step
 * names the key and index, and LoadFile puts the path in front. ToJson writes the same three keys
 * that FromJson reads.
 */
#include "game/foundation/SplineMotionRecordData.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Fills `out` as it goes, so a failure part way leaves the earlier entries in it; FromJson passes
// lists of a local record for that reason.
bool ReadVectors(const nlohmann::json& json, const char* key, std::vector<glm::vec3>& out, std::string& error) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_array()) {
    error = std::string(key) + ": expected an array of [x, y, z]";
    return false;
  }
  out.clear();
  out.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& v = (*it)[i];
    bool ok = v.is_array() && v.size() == 3;
    // The loop ends at the first bad component, and the number test comes before get, which would
    // throw on a string. Being finite matters because a NaN here would spread into the target's
    // pose.
    for (std::size_t c = 0; ok && c < 3; ++c) ok = v[c].is_number() && std::isfinite(v[c].get<double>());
    if (!ok) {
      error = std::string(key) + "[" + std::to_string(i) + "]: expected 3 numbers";
      return false;
    }
    out.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  }
  return true;
}

}  // namespace

bool SplineMotionRecordData::FromJson(const nlohmann::json& json, SplineMotionRecordData& out, std::string& error) {
  if (!json.is_object()) {
    error = "expected an object with angles, positions and triggers";
    return false;
  }
  // Built aside and moved into `out` at the very end, so a rejected record never leaves the caller
  // with half of a new motion.
  SplineMotionRecordData data;
  if (!ReadVectors(json, "angles", data.angles, error) || !ReadVectors(json, "positions", data.positions, error))
    return false;
  if (data.angles.empty()) {
    error = "angles: a motion needs at least one sample";
    return false;
  }
  // The player uses one sample index for both lists, so the pose of a sample is only whole when
  // the lengths agree.
  if (data.positions.size() != data.angles.size()) {
    error = "positions: " + std::to_string(data.positions.size()) + " samples, but angles has " +
            std::to_string(data.angles.size());
    return false;
  }
  const auto triggers = json.find("triggers");
  // Triggers are optional; without the key the motion simply raises none.
  if (triggers != json.end()) {
    if (!triggers->is_array()) {
      error = "triggers: expected an array of fractions";
      return false;
    }
    for (std::size_t i = 0; i < triggers->size(); ++i) {
      const nlohmann::json& t = (*triggers)[i];
      // A non-number becomes -1, which the range test below rejects with the same message.
      const float value = t.is_number() ? t.get<float>() : -1.0f;
      // Equal neighbours pass: 0.2, 0.5, 0.5 is accepted, while 0.5, 0.2 fails at triggers[1]. The
      // order matters because the player raises triggers by rising index. Writing the range test
      // as a negation also rejects NaN, for which both comparisons are false.
      if (!(value >= 0.0f && value <= 1.0f) || (!data.triggers.empty() && value < data.triggers.back())) {
        error = "triggers[" + std::to_string(i) + "]: expected an ascending fraction in [0, 1]";
        return false;
      }
      data.triggers.push_back(value);
    }
  }
  out = std::move(data);
  return true;
}

bool SplineMotionRecordData::LoadFile(const std::string& path, SplineMotionRecordData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    error = path + ": not valid JSON";
    return false;
  }
  // FromJson has already set the message, so the path is added in front: "<path>: positions[3]:
  // expected 3 numbers".
  if (!FromJson(json, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

nlohmann::json SplineMotionRecordData::ToJson() const {
  nlohmann::json json;
  const auto vectors = [](const std::vector<glm::vec3>& list) {
    nlohmann::json array = nlohmann::json::array();
    for (const glm::vec3& v : list) array.push_back({v.x, v.y, v.z});
    return array;
  };
  json["angles"] = vectors(angles);
  json["positions"] = vectors(positions);
  // Written even when there are none; FromJson accepts the empty array.
  json["triggers"] = triggers;
  return json;
}

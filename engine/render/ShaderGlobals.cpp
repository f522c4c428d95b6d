/*
 * Looks up named shader values in one map per kind, so a float and a vector can share a name; a
 * miss returns the caller's fallback or an empty array and inserts nothing.
 */
#include "engine/render/ShaderGlobals.h"

namespace engine {

float ShaderGlobals::GetFloat(const std::string& name, float fallback) const {
  const auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

glm::vec4 ShaderGlobals::GetVector(const std::string& name, const glm::vec4& fallback) const {
  const auto it = vectors_.find(name);
  return it == vectors_.end() ? fallback : it->second;
}

const std::vector<glm::vec4>& ShaderGlobals::GetVectorArray(const std::string& name) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::vector<glm::vec4> kEmpty;
  const auto it = arrays_.find(name);
  return it == arrays_.end() ? kEmpty : it->second;
}

const std::vector<float>& ShaderGlobals::GetFloatArray(const std::string& name) const {
  static const std::vector<float> kEmpty;
  const auto it = floatArrays_.find(name);
  return it == floatArrays_.end() ? kEmpty : it->second;
}

}  // namespace engine

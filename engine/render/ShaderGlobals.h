#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Shader values shared by every material of a render system ("_EffectCenter", the radial mask
// arrays). A material's own property of the same name wins over the global one.
class ShaderGlobals {
 public:
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  void SetVector(const std::string& name, const glm::vec4& value) { vectors_[name] = value; }
  void SetVectorArray(const std::string& name, std::vector<glm::vec4> values) { arrays_[name] = std::move(values); }
  void SetFloatArray(const std::string& name, std::vector<float> values) { floatArrays_[name] = std::move(values); }
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  glm::vec4 GetVector(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
  /// Empty when never set.
  const std::vector<glm::vec4>& GetVectorArray(const std::string& name) const;
  const std::vector<float>& GetFloatArray(const std::string& name) const;

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> vectors_;
  std::map<std::string, std::vector<glm::vec4>> arrays_;
  std::map<std::string, std::vector<float>> floatArrays_;
};

}  // namespace engine

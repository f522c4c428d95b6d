#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

namespace engine {

// Named shader properties of a mesh renderer ("_BaseColor", "_EmissionColor", "_RadSize" ...)
// and the queue it draws in. Colours and vectors are four floats; floats are their own kind, so
// reading a colour that was set as a float falls back to the default.
//
// Properties the built-in lit shader reads: "_BaseColor" (multiplies the vertex colour; its
// alpha is the opacity in the transparent queue), "_EmissionColor" (added), "_FresnelColor" with
// "_FresnelPower" (rim light), and "_Fill" with "_MinY"/"_MaxY" (hides what lies above the fill
// height between the two, for structures rising as they are built).
class Material {
 public:
  enum class Queue { Opaque = 2000, Transparent = 3000 };
  enum class Lighting { Lit, Unlit };

  explicit Material(std::string name = "Default", Queue queue = Queue::Opaque, Lighting lighting = Lighting::Lit);

  const std::string& Name() const { return name_; }
  Queue GetQueue() const { return queue_; }
  void SetQueue(Queue queue) { queue_ = queue; }
  Lighting GetLighting() const { return lighting_; }
  void SetLighting(Lighting lighting) { lighting_ = lighting; }

  void SetColor(const std::string& property, const glm::vec4& value) { vectors_[property] = value; }
  void SetVector(const std::string& property, const glm::vec4& value) { vectors_[property] = value; }
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  glm::vec4 GetColor(const std::string& property, const glm::vec4& fallback = glm::vec4(1.0f)) const;
  glm::vec4 GetVector(const std::string& property, const glm::vec4& fallback = glm::vec4(0.0f)) const {
    return GetColor(property, fallback);
  }
  float GetFloat(const std::string& property, float fallback = 0.0f) const;
  bool HasProperty(const std::string& property) const { return vectors_.count(property) || floats_.count(property); }

  const std::map<std::string, glm::vec4>& Vectors() const { return vectors_; }
  const std::map<std::string, float>& Floats() const { return floats_; }

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  std::string name_;
  Queue queue_;
  Lighting lighting_;
  std::map<std::string, glm::vec4> vectors_;
  std::map<std::string, float> floats_;
};

}  // namespace engine

/*
 * Stores shader properties by name in separate vector and float maps; lookups return the caller's
 * fallback without inserting anything.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, Queue queue, Lighting lighting)
    : name_(std::move(name)), queue_(queue), lighting_(lighting) {
  // White leaves the vertex colour unchanged, and its presence means a fallback for this property
  // is not used.
  vectors_["_BaseColor"] = glm::vec4(1.0f);
}

glm::vec4 Material::GetColor(const std::string& property, const glm::vec4& fallback) const {
  const auto it = vectors_.find(property);
  return it == vectors_.end() ? fallback : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
  const auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

}  // namespace engine

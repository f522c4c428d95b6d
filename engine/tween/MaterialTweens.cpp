// The material tweens of the manager. Materials are shared resources: a tween keeps only a weak
// reference, so it never keeps a material alive nor writes to one that is gone.
#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// The closure owns its copy of the property name, because it is called after this function has
// returned. A material that is gone reads as opaque white.
std::function<glm::vec4()> ReadColor(std::weak_ptr<Material> weak, std::string property) {
  return [weak = std::move(weak), property = std::move(property)] {
    auto m = weak.lock();
    return m ? m->GetColor(property) : glm::vec4(1.0f);
  };
}

std::function<void(glm::vec4)> WriteColor(std::weak_ptr<Material> weak, std::string property) {
  return [weak = std::move(weak), property = std::move(property)](glm::vec4 c) {
    // The locked pointer keeps the material alive for the length of the write; once it is gone,
    // the write does nothing.
    if (auto m = weak.lock()) m->SetColor(property, c);
  };
}

}  // namespace

TweenHandle TweenManager::MaterialColor(const std::shared_ptr<Material>& material, std::string property, glm::vec4 to,
                                        float duration) {
  // The property is copied into both closures, as each needs its own.
  return To<glm::vec4>(ReadColor(material, property), WriteColor(material, property), to, duration).SetTarget(material);
}

TweenHandle TweenManager::MaterialFloat(const std::shared_ptr<Material>& material, std::string property, float to,
                                        float duration) {
  // The lambdas capture this weak pointer; capturing the parameter by value would make the tween a
  // co-owner of the material.
  const std::weak_ptr<Material> weak = material;
  return To<float>(
             [weak, property] {
               auto m = weak.lock();
               // Zero stands in for a material that is gone, and the setter then writes nothing.
               return m ? m->GetFloat(property) : 0.0f;
             },
             [weak, property](float v) {
               if (auto m = weak.lock()) m->SetFloat(property, v);
             },
             to, duration)
      .SetTarget(material);
}

TweenHandle TweenManager::MaterialFade(const std::shared_ptr<Material>& material, std::string property, float alpha,
                                       float duration) {
  // Uses the same colour accessors as MaterialColor, but hands Fade a target alpha instead of a
  // whole colour.
  return Fade(ReadColor(material, property), WriteColor(material, property), alpha, duration).SetTarget(material);
}

}  // namespace engine

// The material tweens of the manager. Materials are shared resources: a tween keeps only a weak
// reference, so it never keeps a material alive nor writes to one that is gone.
#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenHandle TweenManager::MaterialColor(const std::shared_ptr<Material>& material, std::string property, glm::vec4 to,
                                        float duration) {
  const std::weak_ptr<Material> weak = material;
  return To<glm::vec4>(
             [weak, property] {
               auto m = weak.lock();
               return m ? m->GetColor(property) : glm::vec4(1.0f);
             },
             [weak, property](glm::vec4 c) {
               if (auto m = weak.lock()) m->SetColor(property, c);
             },
             to, duration)
      .SetTarget(material);
}

TweenHandle TweenManager::MaterialFloat(const std::shared_ptr<Material>& material, std::string property, float to,
                                        float duration) {
  const std::weak_ptr<Material> weak = material;
  return To<float>(
             [weak, property] {
               auto m = weak.lock();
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
  const std::weak_ptr<Material> weak = material;
  return Fade(
             [weak, property] {
               auto m = weak.lock();
               return m ? m->GetColor(property) : glm::vec4(1.0f);
             },
             [weak, property](glm::vec4 c) {
               if (auto m = weak.lock()) m->SetColor(property, c);
             },
             alpha, duration)
      .SetTarget(material);
}

}  // namespace engine

/*
 * Puts recipe models onto game objects. Each registered template calls RecipeModel::Build, which
 * adds the renderer, the anchor children and the component, and then runs the optional finisher.
 * Only keys already in the library are registered, so load the recipes first.
 */
#include "engine/render/ModelTemplates.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/pool/Template.h"
#include "engine/pool/TemplateRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"

namespace engine {

RecipeModel& RecipeModel::Build(GameObject& root, std::shared_ptr<ModelLibrary> library, const std::string& key) {
  const bool transparent = library->IsTransparent(key);
  auto material = std::make_shared<Material>(key, transparent ? Material::Queue::Transparent : Material::Queue::Opaque);
  auto& renderer = root.AddComponent<MeshRenderer>(library->GetMesh(key), material);
  renderer.SetCastsShadow(!transparent);
  renderer.SetShadowRadius(library->ShadowRadius(key));
  AddModelAnchors(root, *library, key);
  return root.AddComponent<RecipeModel>(std::move(library), key);
}

void AddModelAnchors(GameObject& root, const ModelLibrary& library, const std::string& key) {
  const ModelRecipe* recipe = library.Find(key);
  if (!recipe) return;
  for (const auto& [name, point] : recipe->anchors) {
    GameObject& anchor = root.GetScene().CreateObject("Anchor " + name, &root);
    anchor.GetTransform().SetLocalPosition(point);
  }
}

// Only the lower end is clamped here; GetMesh clamps the upper, so age 20 is stored as 20 but
// shows the mesh of 15. The shadow radius set by Build stays.
void RecipeModel::SetAge(int age) {
  age_ = age < 0 ? 0 : age;
  if (auto* renderer = Owner().GetComponent<MeshRenderer>()) renderer->SetMesh(library_->GetMesh(key_, age_));
}

void RegisterModelTemplates(TemplateRegistry& registry, std::shared_ptr<ModelLibrary> library, const std::string& prefix,
                            ModelFinisher finish) {
  for (const std::string& key : library->Keys()) {
    const std::string assetKey = prefix + key;
    // Captured by value, since the template runs after this function has returned.
    registry.RegisterTemplate(assetKey, key, [library, key, finish](GameObject& root) {
      RecipeModel::Build(root, library, key);
      if (finish) finish(root);
    });
  }
}

}  // namespace engine

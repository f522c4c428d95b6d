#include "game/world/UnitModel.h"

#include <algorithm>
#include <map>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {

// The ghost keeps the model's shape and shading but squeezes its colours toward one cool grey
// and lets the ground show through, so it reads as "something is here" without giving it away.
constexpr glm::vec4 kGhostBase{0.36f, 0.38f, 0.43f, 0.5f};
constexpr glm::vec4 kGhostGlow{0.27f, 0.28f, 0.31f, 1.0f};

// A renderer without a material gets a fresh one. Otherwise a clone is recoloured, because the
// given material may be shared with other models.
std::shared_ptr<engine::Material> GhostOf(const std::shared_ptr<engine::Material>& material) {
  auto ghost = material ? material->Clone() : std::make_shared<engine::Material>();
  ghost->SetQueue(engine::Material::Queue::Transparent);
  ghost->SetColor("_BaseColor", kGhostBase);
  ghost->SetColor("_EmissionColor", kGhostGlow);
  ghost->SetColor("_FresnelColor", glm::vec4(0.0f));
  return ghost;
}

void CollectRenderers(const engine::GameObject& object, std::vector<engine::MeshRenderer*>& out) {
  for (engine::MeshRenderer* renderer : object.GetComponents<engine::MeshRenderer>()) out.push_back(renderer);
  for (engine::Transform* child : object.GetTransform().Children()) CollectRenderers(child->Owner(), out);
}

}  // namespace

std::vector<engine::MeshRenderer*> UnitModel::Renderers(const engine::GameObject& model) {
  std::vector<engine::MeshRenderer*> out;
  CollectRenderers(model, out);
  return out;
}

void UnitModel::OnModelDespawn() {
  OnAnimationFunction = nullptr;
  // Whoever wore it asked to be seen through obstacles; the next user has not.
  for (engine::MeshRenderer* renderer : Renderers(Owner())) renderer->SetSeeThroughColor(glm::vec4(0.0f));
  if (particleSystem) particleSystem->Stop(true);
  UnForeShadow();
  if (onDespawn) onDespawn();
}

void UnitModel::ForeShadow() {
  if (foreShadowed_) return;
  foreShadowed_ = true;
  ghostedUse_ = Owner().GetHandle();
  ghosted_.clear();
  // Renderers that shared a material share its ghost.
  std::map<const engine::Material*, std::shared_ptr<engine::Material>> ghosts;
  for (engine::MeshRenderer* renderer : Renderers(Owner())) {
    const std::shared_ptr<engine::Material>& own = renderer->SharedMaterial();
    auto& ghost = ghosts[own.get()];
    if (!ghost) ghost = GhostOf(own);
    // Recorded before the swap: own may be a reference into the renderer, whose material the next
    // call replaces.
    ghosted_.push_back({renderer, own, renderer->CastsShadow()});
    renderer->SetSharedMaterial(ghost);
    renderer->SetCastsShadow(false);
  }
  shadowWasActive_ = shadow && shadow->ActiveSelf();
  particleWasActive_ = particleObject && particleObject->ActiveSelf();
  if (shadow) shadow->SetActive(false);
  if (particleObject) particleObject->SetActive(false);
}

void UnitModel::UnForeShadow() {
  if (!foreShadowed_) return;
  foreShadowed_ = false;
  // Only renderers still in the model: one removed meanwhile is never touched.
  const std::vector<engine::MeshRenderer*> present = Renderers(Owner());
  for (const GhostedRenderer& g : ghosted_) {
    if (std::find(present.begin(), present.end(), g.renderer) == present.end()) continue;
    g.renderer->SetSharedMaterial(g.material);
    g.renderer->SetCastsShadow(g.castsShadow);
  }
  ghosted_.clear();
  // A piece that was already hidden before the ghosting stays hidden.
  if (shadow && shadowWasActive_) shadow->SetActive(true);
  if (particleObject && particleWasActive_) particleObject->SetActive(true);
  ghostedUse_.Reset();
}

void UnitModel::OnEnable() {
  // Switching off and on within one use leaves ghostedUse_ valid and the look in place.
  if (foreShadowed_ && !ghostedUse_) UnForeShadow();
}

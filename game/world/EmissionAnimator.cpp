/*
 * Writes the emission colour of the model's opaque materials from a single tween, either a
 * one-shot gradient or an endless glint. Both collect their materials through Touch, which also
 * records them in touched_, and Kill uses that record to put back even materials the model no
 * longer wears. The tweens hold weak references, so a running glow neither keeps a material alive
 * nor writes to one that is gone.
 */
#include "game/world/EmissionAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"

namespace {
constexpr const char* kEmission = "_EmissionColor";

// The glow adds its colour to the model, so a colour's alpha is how strongly it glows: authored
// flashes fade out by alpha alone ("#FFFFFF" to "#FFFFFF00") and must end with no glow at all.
glm::vec4 Glow(const glm::vec4& color) { return {glm::vec3(color) * color.a, 1.0f}; }

std::vector<std::weak_ptr<engine::Material>> Weak(const std::vector<std::shared_ptr<engine::Material>>& materials) {
  return {materials.begin(), materials.end()};
}
}  // namespace

std::vector<std::shared_ptr<engine::Material>> EmissionAnimator::Materials() const {
  std::vector<std::shared_ptr<engine::Material>> out;
  for (engine::MeshRenderer* renderer : UnitModel::Renderers(Owner())) {
    const std::shared_ptr<engine::Material>& material = renderer->SharedMaterial();
    // Several renderers may share one material, so the search below keeps each material once, in
    // the order of the renderers.
    if (!material || material->GetQueue() == engine::Material::Queue::Transparent) continue;
    if (std::find(out.begin(), out.end(), material) == out.end()) out.push_back(material);
  }
  return out;
}

std::vector<std::shared_ptr<engine::Material>> EmissionAnimator::Touch() {
  std::vector<std::shared_ptr<engine::Material>> materials = Materials();
  for (const auto& material : materials) {
    // An expired entry locks to null and matches nothing here, since Materials returns no null
    // pointers.
    const bool known = std::any_of(touched_.begin(), touched_.end(),
                                   [&](const std::weak_ptr<engine::Material>& w) { return w.lock() == material; });
    if (!known) touched_.push_back(material);
  }
  return materials;
}

void EmissionAnimator::Animate(const engine::ParticleGradient& gradient, float duration) {
  // Only the tween is stopped: the old colour stays until the new gradient's first step overwrites
  // it.
  tween_.Kill();
  tween_ = GetScene()
               .Tweens()
               .Value<float>(0.0f, 1.0f, duration,
                             [materials = Weak(Touch()), gradient](float t) {
                               // White at alpha 0.5 is written as (0.5, 0.5, 0.5, 1), and at alpha
                               // 0 as the rest colour.
                               const glm::vec4 color = Glow(gradient.Evaluate(t));
                               for (const auto& weak : materials)
                                 if (auto m = weak.lock()) m->SetColor(kEmission, color);
                             })
               .SetEase(engine::Ease::OutSine)
               .SetTarget(this);
}

void EmissionAnimator::Kill() {
  tween_.Kill();
  tween_.Reset();
  // Covers the materials worn now, even those never touched; the loop after it covers those
  // swapped out since.
  for (const auto& material : Materials()) material->SetColor(kEmission, kRest);
  for (const auto& weak : touched_)
    if (auto material = weak.lock()) material->SetColor(kEmission, kRest);
  touched_.clear();
}

float EmissionAnimator::GlintPhase(const glm::vec3& position) {
  // A hash of the spot on the ground: neighbours a step apart land far apart in the period.
  const float h = std::sin(position.x * 12.9898f + position.z * 78.233f) * 43758.5453f;
  // Subtracting the floor also wraps negative values upward: -0.25 gives 0.75.
  return h - std::floor(h);
}

float EmissionAnimator::GlintEnvelope(float fraction) {
  // Rescales the period so that the glint spans x from 0 to 1. With 3.5 s and 0.45 s, a fraction
  // of 0.0643 gives x of about 0.5, the peak, while 0.2 gives about 1.56 and so 0.
  const float x = fraction * kGlintPeriod / kGlintSeconds;
  if (x <= 0.0f || x >= 1.0f) return 0.0f;
  const float s = std::sin(3.14159265f * x);
  return s * s;
}

void EmissionAnimator::Loop(const glm::vec4& color) {
  tween_.Kill();
  // The glint rises from rest: whatever glow was running is put back first.
  Kill();
  std::vector<std::weak_ptr<engine::Material>> materials = Weak(Touch());
  const float phase = GlintPhase(GetTransform().Position());
  tween_ = GetScene()
               .Tweens()
               .Value<float>(0.0f, 1.0f, kGlintPeriod,
                             [materials = std::move(materials), color = Glow(color), phase](float t) {
                               // The sum can pass 1 and is wrapped below: t 0.9 with phase 0.3
                               // gives 0.2. The wrap also makes the restart from 1 to 0 seamless.
                               const float u = t + phase;
                               const glm::vec4 glow = glm::mix(kRest, color, GlintEnvelope(u - std::floor(u)));
                               for (const auto& weak : materials)
                                 if (auto m = weak.lock()) m->SetColor(kEmission, glow);
                             })
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Restart)
               .SetUnscaled()
               .SetTarget(this);
}

void EmissionAnimator::SetFresnelColor(const glm::vec4& color, float power) {
  // These values are set at once and are not part of the glow: Kill leaves them as they are.
  for (const auto& material : Materials()) {
    material->SetColor("_FresnelColor", color);
    material->SetFloat("_FresnelPower", power);
  }
}

#pragma once
// Glow of a unit model: flashes and pulses of the "_EmissionColor" of its opaque materials (the
// see-through ghost and zone rings are left alone). A colour's alpha is the strength of its glow.
// At rest the glow is opaque black, which adds nothing; a model coming onto the screen, and one
// returned to its pool, is at rest.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/world/UnitModel.h"

namespace engine {
class Material;
}

class EmissionAnimator final : public engine::Component, public UnitModel::EmissionAnimator {
 public:
  static constexpr glm::vec4 kRest{0.0f, 0.0f, 0.0f, 1.0f};

  /// Runs the glow through `gradient` over `duration` s (out-sine, scaled time); it keeps the
  /// gradient's last colour (none, for the usual flash that fades out by alpha).
  void Animate(const engine::ParticleGradient& gradient, float duration) override;
  /// Stops any glow and puts it back at rest.
  void Kill() override;
  /// A glint of `color` every kGlintPeriod s, over in kGlintSeconds, until killed: the model rests
  /// unlit in between. Each model glints at a moment of its own (from where it stands), so a field
  /// of nodes sparkles here and there instead of flashing all at once. It follows real time, so
  /// it keeps glinting while the game is paused.
  void Loop(const glm::vec4& color) override;
  static constexpr float kGlintPeriod = 3.5f;
  static constexpr float kGlintSeconds = 0.45f;
  /// Where in its period a model standing at `position` glints, in [0, 1).
  static float GlintPhase(const glm::vec3& position);
  /// Strength of the glint (0 at rest, 1 at its peak) at `fraction` [0, 1) of a period.
  static float GlintEnvelope(float fraction);
  /// Rim light of the same materials.
  void SetFresnelColor(const glm::vec4& color, float power);

  /// The materials it animates: those of the model's opaque renderers, each once.
  std::vector<std::shared_ptr<engine::Material>> Materials() const;
  bool IsAnimating() const { return tween_.IsActive(); }

 protected:
  void OnEnable() override { Kill(); }
  void OnDisable() override { Kill(); }

 private:
  /// Collects the materials to animate now; they are remembered until the next Kill.
  std::vector<std::shared_ptr<engine::Material>> Touch();

  engine::TweenHandle tween_;
  /// Every material it has coloured since the last Kill, so that a material swapped out in the
  /// meantime (the foreshadow look) is put back at rest too.
  std::vector<std::weak_ptr<engine::Material>> touched_;
};

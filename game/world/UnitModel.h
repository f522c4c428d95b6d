#pragma once
// The visual of a unit: an object spawned from a model pool under the unit while the unit is on
// screen. The unit reaches the model's parts only through the forwarding operations of `Unit`;
// a part that a model does not have is none and its operations do nothing. Parts live in the
// model's own object tree, so they live exactly as long as the model.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleRecipe.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
class Image;
class Material;
class MeshRenderer;
class Text;
}  // namespace engine

class UnitModel : public engine::Component {
 public:
  // Colour animation of the model's emissive material.
  class EmissionAnimator {
   public:
    virtual ~EmissionAnimator() = default;
    virtual void Animate(const engine::ParticleGradient& gradient, float duration) = 0;
    virtual void Kill() = 0;
    virtual void Loop(const glm::vec4& color) = 0;
  };
  // Hit and reject shakes of the model.
  class ShakeAnimator {
   public:
    virtual ~ShakeAnimator() = default;
    virtual void Shake(const glm::vec3& hitPoint, float strength) = 0;
    virtual void RejectShake() = 0;
    virtual void RepellShake(const glm::vec3& position) = 0;
    virtual void LiftUp(float amount, float duration) = 0;
    /// Turns the model to `rotation` (local) as its resting heading: a shake under way keeps
    /// swinging about it and settles there, so it never puts back an older heading.
    virtual void SetRestRotation(const glm::quat& rotation) = 0;
  };
  // Scale animation of the model.
  class ScaleAnimator {
   public:
    virtual ~ScaleAnimator() = default;
    virtual engine::TweenHandle PunchUp(float amount, float duration) = 0;
    virtual void Punch(float amount, float duration) = 0;
    virtual void AnimateScale(float value) = 0;
    virtual void ScaleImmediate(float value) = 0;
    virtual void Grow(float start, float end, float duration, engine::Ease ease, float delay) = 0;
  };
  // The piece-by-piece builder of a structure and its zone ring.
  class PercentBuilder {
   public:
    virtual ~PercentBuilder() = default;
    virtual void SetRad(float rad, const glm::vec4& color) = 0;
    virtual void ExpandZone(float scale, float delay) = 0;
    virtual void SetZoneState(bool state) = 0;
    virtual void SetPercent(float value) = 0;
    virtual void SetPercentImmediate(float value) = 0;
    virtual void SetActive(bool state) = 0;
  };
  // The skeletal animation of a character model.
  class Animator {
   public:
    virtual ~Animator() = default;
    virtual void SetSpeed(float speed) = 0;
    virtual void CrossFade(const std::string& key) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
  };

  EmissionAnimator* emissionAnimator = nullptr;
  ShakeAnimator* shakeAnimator = nullptr;
  ScaleAnimator* scaleAnimator = nullptr;
  PercentBuilder* builder = nullptr;
  Animator* animator = nullptr;
  /// Where the unit's bars and effects float; none means the unit's own targets.
  engine::PartHandle<engine::GameObject> progressBarTarget;
  engine::PartHandle<engine::GameObject> levelBarTarget;
  engine::PartHandle<engine::GameObject> effectTarget;
  engine::PartHandle<engine::ParticleSystem> particleSystem;
  engine::PartHandle<engine::Image> fillImage;
  engine::PartHandle<engine::GameObject> fillParent;
  engine::PartHandle<engine::Text> label;
  engine::PartHandle<engine::GameObject> sparkPosition;
  engine::PartHandle<engine::GameObject> secondaryVisual;
  /// Hidden while the model wears its foreshadow look.
  engine::PartHandle<engine::GameObject> shadow;
  engine::PartHandle<engine::GameObject> particleObject;
  /// Run by the model's animation at its marked frame.
  std::function<void()> OnAnimationFunction;
  /// Called before the model goes back to its pool, so a reused model starts clean.
  std::function<void()> onDespawn;

  /// Clears what a unit set on the model (its animation hook), stops its particles, takes off the
  /// foreshadow look and runs `onDespawn`.
  void OnModelDespawn();

  /// The look of a unit not discovered yet, shown at its discovery point: every renderer of the
  /// model draws as a flat, greyed, see-through ghost without a ground shadow, and `shadow` and
  /// `particleObject` are hidden. Nothing when already in that look.
  void ForeShadow();
  /// Back to the model's own materials, shadows and pieces. Nothing when not foreshadowed.
  void UnForeShadow();
  bool IsForeShadowed() const { return foreShadowed_; }

  /// The renderers of `model` and of everything under it, parents first.
  static std::vector<engine::MeshRenderer*> Renderers(const engine::GameObject& model);

 protected:
  /// A model handed out again by its pool never keeps the foreshadow look of its last use.
  void OnEnable() override;

 private:
  struct GhostedRenderer {
    engine::MeshRenderer* renderer;
    std::shared_ptr<engine::Material> material;
    bool castsShadow;
  };
  bool foreShadowed_ = false;
  std::vector<GhostedRenderer> ghosted_;
  bool shadowWasActive_ = false;
  bool particleWasActive_ = false;
  /// The use of the model the look was put on; reads as empty once the pool hands it out again.
  engine::Handle<engine::GameObject> ghostedUse_;
};

#pragma once
// The animal models' animator: four named clips (Idle, Walk, Run, Attack) that move the model
// about its rest pose (a bob, a lean into the run, a lunge for the bite), a cross-fade of 0.1 s
// from one clip to the next, a "Speed" parameter and an overall speed that scale the clips' pace,
// and a hit event at the attack clip's marked frame, raised through the model's animation hook.
// It sits on the model's root and animates only its local position and pitch offset, so the
// unit's own turning and the scale animations keep working on top of it.
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "game/world/UnitModel.h"

class CreatureAnimator : public engine::Component, public UnitModel::Animator {
 public:
  static constexpr float kCrossFade = 0.1f;

  /// One clip: cycles per second at speed 1, the height of its bob, how far it lunges forward, and
  /// where in the cycle its hit frame lies (negative: none).
  struct Clip {
    const char* name;
    float rate;
    float bob;
    float lunge;
    float hitPhase;
  };
  /// The clips by name; none for an unknown name.
  static const Clip* FindClip(const std::string& name);

  /// The animator of `model`, added (and wired into its UnitModel) the first time; the pool keeps
  /// it with the clone for every later use.
  static CreatureAnimator& Attach(engine::GameObject& model);

  // UnitModel::Animator
  void SetSpeed(float speed) override { speed_ = speed; }
  /// Starts the fade to the clip named `key`; an unknown name or the clip already playing does
  /// nothing.
  void CrossFade(const std::string& key) override;
  /// Only "Speed" is known.
  void SetFloat(const std::string& key, float value) override;

  const std::string& State() const { return state_; }
  /// Fraction of the fade into the current clip done, in [0, 1].
  float FadeWeight() const { return fade_; }
  /// Place in the current clip's cycle, in [0, 1).
  float Phase() const { return phase_; }
  /// The pose's offset from the rest pose (local position).
  glm::vec3 PoseOffset() const { return offset_; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  static glm::vec3 Pose(const Clip* clip, float phase);

  const Clip* current_ = nullptr;
  const Clip* previous_ = nullptr;
  std::string state_;
  float phase_ = 0.0f;
  float previousPhase_ = 0.0f;
  float fade_ = 1.0f;
  float speed_ = 1.0f;
  float speedParameter_ = 1.0f;
  glm::vec3 offset_{0.0f};
  /// The local shift applied for the last pose.
  glm::vec3 applied_{0.0f};
};

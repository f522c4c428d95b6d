#include "game/units/CreatureAnimator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Slow breathing at rest, a trot, a gallop, and a bite every three seconds: an animal the hero
// has caught bites now and then, and a hero who keeps hitting it wins the fight.
constexpr std::array<CreatureAnimator::Clip, 4> kClips{{
    {"Idle", 0.5f, 0.03f, 0.0f, -1.0f},
    {"Walk", 1.6f, 0.06f, 0.0f, -1.0f},
    {"Run", 2.4f, 0.14f, 0.0f, -1.0f},
    {"Attack", 1.0f / 3.0f, 0.1f, 0.45f, 0.5f},
}};

}  // namespace

const CreatureAnimator::Clip* CreatureAnimator::FindClip(const std::string& name) {
  for (const Clip& clip : kClips)
    if (name == clip.name) return &clip;
  return nullptr;
}

CreatureAnimator& CreatureAnimator::Attach(engine::GameObject& model) {
  CreatureAnimator* animator = model.GetComponent<CreatureAnimator>();
  if (!animator) animator = &model.AddComponent<CreatureAnimator>();
  if (UnitModel* parts = model.GetComponent<UnitModel>()) parts->animator = animator;
  return *animator;
}

void CreatureAnimator::CrossFade(const std::string& key) {
  const Clip* clip = FindClip(key);
  if (!clip || clip == current_) return;
  previous_ = current_;
  previousPhase_ = phase_;
  current_ = clip;
  state_ = key;
  phase_ = 0.0f;
  fade_ = previous_ ? 0.0f : 1.0f;
}

void CreatureAnimator::SetFloat(const std::string& key, float value) {
  if (key == "Speed") speedParameter_ = value;
}

glm::vec3 CreatureAnimator::Pose(const Clip* clip, float phase) {
  if (!clip) return glm::vec3(0.0f);
  const float wave = std::sin(phase * 2.0f * kPi);
  // The lunge comes forward to the hit frame and back; models face −z.
  const float lunge = clip->lunge > 0.0f ? clip->lunge * std::max(0.0f, std::sin(phase * kPi)) : 0.0f;
  return {0.0f, clip->bob * std::fabs(wave), -lunge};
}

void CreatureAnimator::Update() {
  if (!current_) return;
  const float dt = GetTime().DeltaTime();
  const float pace = std::max(0.0f, speed_ * speedParameter_);
  const float before = phase_;
  phase_ += dt * current_->rate * pace;
  // The hit frame is raised once per cycle it is passed in.
  const bool hit = current_->hitPhase >= 0.0f && before < current_->hitPhase && phase_ >= current_->hitPhase;
  phase_ -= std::floor(phase_);
  if (previous_) previousPhase_ = std::fmod(previousPhase_ + dt * previous_->rate * pace, 1.0f);
  fade_ = std::min(1.0f, fade_ + dt / kCrossFade);
  if (fade_ >= 1.0f) previous_ = nullptr;
  const glm::vec3 from = Pose(previous_, previousPhase_);
  const glm::vec3 to = Pose(current_, phase_);
  const glm::vec3 pose = previous_ ? from + (to - from) * fade_ : to;
  // Applied as the change from the last frame's pose, so whatever else moves the model stays.
  engine::Transform& t = GetTransform();
  const glm::vec3 forward = t.LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 shift = glm::vec3(0.0f, pose.y, 0.0f) + forward * pose.z;
  t.SetLocalPosition(t.LocalPosition() + shift - applied_);
  applied_ = shift;
  offset_ = pose;
  if (hit)
    if (UnitModel* parts = Owner().GetComponent<UnitModel>(); parts && parts->OnAnimationFunction)
      parts->OnAnimationFunction();
}

void CreatureAnimator::OnDisable() {
  // Back to the rest pose before the pool keeps the model, so its next use starts clean.
  engine::Transform& t = GetTransform();
  t.SetLocalPosition(t.LocalPosition() - applied_);
  applied_ = glm::vec3(0.0f);
  offset_ = glm::vec3(0.0f);
  current_ = previous_ = nullptr;
  state_.clear();
  fade_ = 1.0f;
}

/*
 * Runs one scale tween at a time on the model's transform. The public calls first settle whatever
 * is running, then start a punch, start a move or set the scale outright. The flag punching_
 * records which kind is running, so Settle knows whether the kill hook or endScale_ supplies the
 * final scale.
 */
#include "game/world/ScaleAnimator.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"

void ScaleAnimator::Awake() { builtScale_ = GetTransform().LocalScale(); }

void ScaleAnimator::OnEnable() {
  if (use_) return;  // shown again within the same use: it keeps its scale
  use_ = Owner().GetHandle();
  Settle();
  GetTransform().SetLocalScale(builtScale_);
}

void ScaleAnimator::Settle() {
  if (!tween_.IsActive()) return;
  const bool punching = punching_;
  tween_.Kill();  // a punch's kill hook puts the model back at its resting scale
  tween_.Reset();
  // A move has no kill hook, so its target is applied by hand: a move from 1 to 2 cut off halfway
  // lands on 2.
  if (!punching) GetTransform().SetLocalScale(endScale_);
}

engine::TweenHandle ScaleAnimator::PunchBy(const glm::vec3& punch, float duration) {
  Settle();
  // Read after Settle; read in mid-swing, the stretched scale would become the new rest and
  // repeated punches would drift.
  restScale_ = GetTransform().LocalScale();
  punching_ = true;
  const engine::Handle<ScaleAnimator> self(this);
  tween_ = GetScene().Tweens().PunchScale(GetTransform(), punch, duration, 1, 1.0f).OnKill([self] {
    if (ScaleAnimator* s = self.Get()) s->GetTransform().SetLocalScale(s->restScale_);
  });
  return tween_;
}

// Callers settle first, since this overwrites punching_ and tween_ without ending what runs.
engine::TweenHandle ScaleAnimator::MoveTo(const glm::vec3& end, float duration) {
  punching_ = false;
  endScale_ = end;
  tween_ = GetScene().Tweens().Scale(GetTransform(), end, duration);
  return tween_;
}

engine::TweenHandle ScaleAnimator::PunchUp(float amount, float duration) {
  return PunchBy({0.0f, amount, 0.0f}, duration);
}

void ScaleAnimator::Punch(float amount, float duration) { PunchBy(glm::vec3(amount), duration); }

void ScaleAnimator::AnimateScale(float value) {
  Settle();
  MoveTo(glm::vec3(value), 0.2f).SetEase(engine::Ease::OutBack, 8.0f);
}

void ScaleAnimator::ScaleImmediate(float value) {
  Settle();
  GetTransform().SetLocalScale(glm::vec3(value));
}

void ScaleAnimator::Grow(float start, float end, float duration, engine::Ease ease, float delay) {
  Settle();
  GetTransform().SetLocalScale(glm::vec3(start));
  MoveTo(glm::vec3(end), duration).From(glm::vec3(start)).SetEase(ease).SetDelay(delay);
}

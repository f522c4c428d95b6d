/*
 * Drives the camera rig's position in two ways: eased following in fixed steps while the component
 * is enabled, and tweens while it is disabled for a lock or a pan. A pan is one sequence of delay,
 * move out, hold and move back, whose completion enables following again. Its slow motion goes
 * through the TimeScale factor, set when the outward move starts and reset when the return starts.
 */
#include "game/foundation/Follower.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/foundation/CullManager.h"
#include "game/foundation/GameManager.h"

namespace {
constexpr float kPanMove = 0.75f;
constexpr float kPanReturn = 0.65f;
constexpr float kPanTimeScale = 0.05f;
constexpr float kLockMove = 0.5f;
}  // namespace

// Without a target the result is the rig's own position, so a following step moves it by nothing.
glm::vec3 Follower::TargetPosition() const {
  const engine::GameObject* t = target.Get();
  return t ? t->GetTransform().Position() + offset : GetTransform().Position();
}

void Follower::Snap() { GetTransform().SetPosition(TargetPosition()); }

void Follower::SetTimeScale(float factor) {
  TimeScale = factor;
  GameManager::UpdateTimeScale();
}

void Follower::CheckCulling() {
  if (CullManager::THIS) CullManager::THIS->Check();
}

void Follower::FixedUpdate() {
  engine::Transform& rig = GetTransform();
  // With speed 6 and a step of 0.02 s, f is 0.12, so a gap of 10 shrinks to 8.8. The clamp to 1
  // keeps a long step from overshooting the target.
  const float f = std::clamp(GetTime().DeltaTime() * speed, 0.0f, 1.0f);
  rig.SetPosition(rig.Position() + (TargetPosition() - rig.Position()) * f);
  CheckCulling();
}

void Follower::Lock(engine::Transform& t) {
  SetEnabled(false);
  lockTween.Kill();
  // The destination is computed once here; later movement of `t` is not tracked.
  lockTween = GetScene().Tweens().Move(GetTransform(), t.Position() + lockOffset, kLockMove).SetEase(engine::Ease::InOutSine);
}

void Follower::Unlock() {
  lockTween.Kill();
  SetEnabled(true);
}

void Follower::Pan2Target(engine::Transform& panTarget, std::function<void()> onStart, float waitDuration,
                          float startDelay, std::function<void()> onArrive, std::function<void()> onComplete) {
  lockTween.Kill();
  SetEnabled(false);
  panSequence.Kill();

  engine::TweenManager& tweens = GetScene().Tweens();
  engine::Transform& rig = GetTransform();
  // The callbacks hold a handle instead of `this`, so each can check that the follower still
  // exists.
  const engine::Handle<Follower> self(this);
  auto go = tweens.Move(rig, panTarget.Position() + offset, kPanMove)
                .SetEase(engine::Ease::InOutSine)
                .OnStart([self, onStart = std::move(onStart)] {
                  if (Follower* f = self.Get()) f->SetTimeScale(kPanTimeScale);
                  if (onStart) onStart();
                })
                .OnComplete([onArrive = std::move(onArrive)] {
                  if (onArrive) onArrive();
                });
  // The way back is re-aimed at every step, so a hero that moved during the hold is found.
  auto from = std::make_shared<glm::vec3>(0.0f);
  auto back = tweens.Value<float>(0.0f, 1.0f, kPanReturn,
                                  [self, from](float t) {
                                    // At t = 1 this equals the live TargetPosition, so following
                                    // resumes without a jump.
                                    if (Follower* f = self.Get())
                                      f->GetTransform().SetPosition(*from + (f->TargetPosition() - *from) * t);
                                  })
                  .SetEase(engine::Ease::InOutSine)
                  .OnStart([self, from] {
                    Follower* f = self.Get();
                    if (!f) return;
                    f->SetTimeScale(1.0f);
                    *from = f->GetTransform().Position();
                  });
  panSequence = tweens.CreateSequence();
  panSequence.AppendInterval(startDelay)
      .Append(go)
      .AppendInterval(waitDuration)
      .Append(back)
      .SetUnscaled(true)
      .SetTarget(this)
      .OnUpdate([] {
        // FixedUpdate, which normally checks culling, is off during a pan.
        if (CullManager::THIS) CullManager::THIS->Check();
      })
      .OnComplete([self, onComplete = std::move(onComplete)] {
        if (Follower* f = self.Get()) f->SetEnabled(true);
        if (onComplete) onComplete();
      });
}

void Follower::StopPan() {
  // A pan cut short before its way back would leave the game at the pan's slow speed for good.
  panSequence.Kill();
  if (TimeScale != 1.0f) SetTimeScale(1.0f);
}

void Follower::OnKill() {
  SetTimeScale(1.0f);
  panSequence.Kill();
  SetEnabled(true);
}

void Follower::OnDestroy() {
  panSequence.Kill();
  lockTween.Kill();
}

/*
 * Plays one leap of the group and then gives the clone back. Enabling colours the guards, and
 * Jump() moves the pivot to the target while shrinking it. The landing callback hides the pivot,
 * fires the effects, calls the caller's callback and starts the burst timer. When that timer ends,
 * ReturnLater() hands the clone to a routine that despawns it. The callbacks hold handles rather
 * than pointers, so each one checks that the sequence still exists.
 */
#include "game/units/MiniKidnapSequence.h"

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/Colorizer.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"

namespace {

// Takes a handle because the object can vanish during the frame it waits. The ActiveSelf() test
// skips a clone that is already disabled; the pool is emptied in either case.
engine::Routine ReturnToPool(engine::Handle<engine::GameObject> object) {
  co_await engine::NextFrame{};
  if (engine::GameObject* clone = object.Get(); clone && clone->ActiveSelf()) PoolManager::Despawn(Pool::MiniKidnapSequence, *clone);
  PoolManager::Clean(Pool::MiniKidnapSequence);
}

}  // namespace

void MiniKidnapSequence::OnEnable() {
  landed_ = false;
  const VisualData* visual = SSingleton<VisualData>::THIS;
  // Index 1 is read below, so the guards keep their colours unless the list holds at least two
  // entries.
  if (visual && visual->groupColors.size() > 1)
    for (auto* guard : {guardLeft.Get(), guardRigth.Get()})
      if (guard)
        if (Colorizer* colorizer = guard->GetComponent<Colorizer>()) colorizer->Colorize(visual->groupColors[1]);
}

void MiniKidnapSequence::OnDisable() {
  jump_.Kill();
  burst_.Kill();
}

void MiniKidnapSequence::Jump(const glm::vec3& target, float delay, std::function<void()> onComplete) {
  engine::GameObject* group = pivot.Get();
  if (!group) return;
  engine::TweenManager& tweens = GetScene().Tweens();
  engine::Transform& t = group->GetTransform();
  // No handle is kept for the scale tween, so tweens are cleared here by their transform.
  tweens.Kill(&t);
  AudioManagerExtensions::PlayOneShot(SFX::SaberOpen);
  group->SetActive(true);
  t.SetLocalScale(glm::vec3(1.0f));
  // Shares delay, duration and ease with the move, so half size is reached at the landing. With a
  // delay of 1 s, the group lands at 1.3 s and the burst ends at 2.8 s.
  tweens.Scale(t, 0.5f, kJumpSeconds).SetDelay(delay).SetEase(engine::Ease::InQuad).SetUnscaled();
  const engine::Handle<MiniKidnapSequence> self(this);
  jump_ = tweens.Move(t, target, kJumpSeconds)
              .SetDelay(delay)
              .SetEase(engine::Ease::InQuad)
              .SetUnscaled()
              .OnStart([] { AudioManagerExtensions::PlayOneShot(SFX::PrincessScream); })
              .OnComplete([self, onComplete] {
                MiniKidnapSequence* sequence = self.Get();
                if (!sequence) return;
                // Set before onComplete, so that callback already sees Landed() as true.
                sequence->landed_ = true;
                if (engine::GameObject* g = sequence->pivot.Get()) {
                  ParticleManagerExtensions::Play(Particle::EnergyExplosionGreen, g->GetTransform().Position());
                  g->SetActive(false);
                }
                if (CameraManager* camera = CameraManager::THIS)
                  if (Shaker* shaker = camera->camShaker.Get()) shaker->Shake(glm::vec3(0.0f, -1.0f, 0.0f) * 0.6f, 1.5f, true);
                AudioManagerExtensions::PlayOneShot(SFX::PortalJolt);
                AudioManagerExtensions::PlayOneShot(SFX::PortalAppear);
                if (onComplete) onComplete();
                sequence->burst_ = sequence->GetScene().Tweens().DelayedCall(kBurstSeconds, [self] {
                  if (MiniKidnapSequence* s = self.Get()) s->ReturnLater();
                }, true);
              });
}

void MiniKidnapSequence::ReturnLater() {
  const engine::Handle<engine::GameObject> object = Owner().GetHandle();
  // Run by the game manager (or the scene's first routine owner), which outlives this clone.
  if (GameManager* manager = GameManager::THIS)
    manager->StartRoutine(ReturnToPool(object));
  else
    PoolManager::Despawn(Pool::MiniKidnapSequence, Owner());
}

/*
 * Runs the chase scene as a chain of callbacks: OnEnable resets the state and starts a routine,
 * the end of the opening pan opens the stick, the trigger starts the portal pan, and nested tweens
 * finish in CompleteVanish. Meanwhile Update and LateUpdate hold the hero, but only in the
 * cinematic level. The flags joystickOpen_, vanishing_ and vanished_ record how far the scene has
 * come, and the last two also stop their steps from running twice. Callbacks that touch the
 * component capture a handle and look it up again, since it may be gone by then.
 */
#include "game/units/KidnapSequence.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/Colorizer.h"
#include "game/foundation/Layer.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/SettingsManager.h"
#include "game/ui/TextKeys.h"
#include "game/units/HeroJoystick.h"
#include "game/units/IPlayerLinks.h"
#include "game/units/LateFollower.h"
#include "game/units/Player.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"

namespace {

const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

Follower* CameraFollower() { return CameraManager::THIS ? CameraManager::THIS->camFollower.Get() : nullptr; }

// The push is straight down, scaled by `strength`; without a camera or shaker nothing happens.
void Shake(float strength, float seconds) {
  if (CameraManager* camera = CameraManager::THIS)
    if (Shaker* shaker = camera->camShaker.Get()) shaker->Shake(glm::vec3(0.0f, -1.0f, 0.0f) * strength, seconds, false);
}

// The princess's glow runs between these two colours.
constexpr glm::vec4 kFresnelFrom{1.0f, 0.55f, 0.8f, 1.0f};
constexpr glm::vec4 kFresnelTo{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// ---- lifecycle ----

void KidnapSequence::Awake() { THIS = this; }

void KidnapSequence::OnDestroy() {
  // Cleared only while it still points here, so an instance that has since taken THIS keeps it.
  if (THIS == this) THIS = nullptr;
}

void KidnapSequence::OnEnable() {
  THIS = this;
  minDistance_ = -100.0f;
  // A second enable must start clean: a leftover vanishing_ or vanished_ would make
  // OnHeroReachedTrigger or CompleteVanish return at once.
  joystickOpen_ = vanishing_ = vanished_ = false;
  // Index 1 is read below, so at least two group colours are needed.
  if (const VisualData* visual = Visual(); visual && visual->groupColors.size() > 1)
    for (auto* guard : {guardLeft.Get(), guardRigth.Get()})
      if (guard)
        if (Colorizer* colorizer = guard->GetComponent<Colorizer>()) colorizer->Colorize(visual->groupColors[1]);
  if (engine::GameObject* hint = tutorialCanvas.Get()) hint->SetActive(false);
  // The trigger stays off until the kidnappers finish their run, so the hero cannot set off the
  // vanish before they are in place.
  if (engine::Collider* trigger = col.Get()) trigger->SetEnabled(false);
  if (Player* hero = World::Hero()) hero->joystickEnabled = false;
  loop_ = StartRoutine(StartSequence());
}

void KidnapSequence::OnDisable() {
  // The glow loops without end, so it has to be killed by hand.
  fresnel_.Kill();
  loop_ = {};
}

engine::Routine KidnapSequence::StartSequence() {
  co_await engine::RealSeconds{kStartWait};
  if (Unit* portal = ExitPortal()) portal->Owner().SetActive(false);
  const engine::Handle<KidnapSequence> self(this);
  PrincessHelpPun([self] {
    if (KidnapSequence* sequence = self.Get()) sequence->OpenJoystick();
  });
}

// ---- the portal and the corridor ----

Unit* KidnapSequence::ExitPortal() {
  World* world = World::THIS;
  if (!world) return nullptr;
  if (Unit* portal = world->OutPortal.Get()) return portal;
  for (Unit* unit : world->Units)
    if (unit->GetUnitType() == UnitType::Portal) return unit;
  return nullptr;
}

glm::vec2 KidnapSequence::CorridorZ(float minDistance, float portalZ) {
  // With the portal at 30, a furthest point of 10 gives 6 to 30, while 40 gives 30 to 30 instead
  // of 36 to 30. std::clamp in ClampHero needs a low bound no higher than the high one.
  return {std::min(minDistance - kFallBack, portalZ), portalZ};
}

void KidnapSequence::ClampHero() {
  Player* hero = World::Hero();
  const Unit* portal = ExitPortal();
  if (!hero || !portal || !hero->IsAlive) return;
  glm::vec3 p = hero->Position();
  // This value only rises, so stepping back never moves the rear limit. It is taken before
  // clamping and may briefly lie past the portal, which CorridorZ allows for.
  minDistance_ = std::max(minDistance_, p.z);
  const glm::vec2 z = CorridorZ(minDistance_, portal->Position().z);
  const glm::vec3 clamped(std::clamp(p.x, -kCorridorHalfWidth, kCorridorHalfWidth), p.y, std::clamp(p.z, z.x, z.y));
  if (clamped != p) hero->SetPosition(clamped);
}

void KidnapSequence::LateUpdate() {
  // Only the opening scene has a corridor: an age loaded after it is never held by it.
  if (LevelManager::CinematicLevel) ClampHero();
}

void KidnapSequence::Update() {
  Player* hero = World::Hero();
  if (!hero || !LevelManager::CinematicLevel) return;
  // Until the pan ends the stick stays closed (a respawn or a new binding may open it).
  if (!joystickOpen_) {
    hero->joystickEnabled = false;
    // Closing the stick alone would leave the velocity already set, so that is zeroed too.
    hero->Velocity = glm::vec2(0.0f);
  }
  if (const HeroJoystick* stick = hero->joystick.Get(); stick && stick->Active()) OnTouch();
}

void KidnapSequence::OnTouch() {
  if (engine::GameObject* bubble = canvas.Get(); bubble && bubble->ActiveSelf()) bubble->SetActive(false);
}

// ---- the opening ----

void KidnapSequence::PrincessHelpPun(std::function<void()> onComplete) {
  engine::TweenManager& tweens = GetScene().Tweens();
  if (princessMat) {
    // The tween holds its own shared pointer, so the material outlives the component if need be.
    const std::shared_ptr<engine::Material> material = princessMat;
    // Each way takes 0.25 s, so a full pulse lasts half a second.
    fresnel_ = tweens.Value<float>(0.0f, 1.0f, 0.25f, [material](float t) {
                       material->SetColor("_FresnelColor", kFresnelFrom + (kFresnelTo - kFresnelFrom) * t);
                     })
                   .SetEase(engine::Ease::InOutSine)
                   .SetLoops(-1, engine::LoopType::Yoyo)
                   .SetUnscaled();
  }
  if (World* world = World::THIS) world->AddComponentToUnits<LateFollower>(UnitType::Enemy);
  const engine::Handle<KidnapSequence> self(this);
  // `onComplete` runs even when the component is gone, so the caller's callback has to check its
  // own handle, as the one in StartSequence does.
  auto panned = [self, onComplete] {
    if (KidnapSequence* sequence = self.Get())
      if (engine::GameObject* sign = sequence->help.Get()) sign->SetActive(false);
    if (onComplete) onComplete();
  };
  Follower* follower = CameraFollower();
  engine::GameObject* target = cam.Get();
  // Both branches end in `panned`; without a camera or target a 2.6 s timer, matching the pan's
  // 2.5 and 0.1, still opens the stick.
  if (follower && target)
    follower->Pan2Target(target->GetTransform(), nullptr, 2.5f, 0.1f, nullptr, panned);
  else
    tweens.DelayedCall(2.6f, panned, true);
  if (engine::GameObject* group = sabers.Get()) {
    const Unit* portal = ExitPortal();
    // A portal at z 30 stops the group at 26; without a portal it runs 4 back from where it
    // stands.
    const glm::vec3 to = (portal ? portal->Position() : group->GetTransform().Position()) + glm::vec3(0.0f, 0.0f, -4.0f);
    tweens.Move(group->GetTransform(), to, kRunSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled()
        .OnComplete([self] {
          if (KidnapSequence* sequence = self.Get())
            if (engine::Collider* trigger = sequence->col.Get()) trigger->SetEnabled(true);
        });
  }
  if (engine::GameObject* sign = help.Get()) {
    engine::Transform& t = sign->GetTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    tweens.Scale(t, 1.0f, 0.2f)
        .SetDelay(1.0f)
        .SetEase(engine::Ease::OutBack)
        .SetUnscaled()
        .OnStart([] { AudioManagerExtensions::PlayOneShot(SFX::CinematicHelp); });
  }
}

void KidnapSequence::OpenJoystick() {
  // Update switches the stick off each frame while this is false, so enabling it on the hero below
  // would not last without it.
  joystickOpen_ = true;
  if (engine::GameObject* hint = tutorialCanvas.Get()) hint->SetActive(true);
  // The hint line of the game screen says what to do now.
  IPlayerLinks::Get().Toast(LocalizationLanguage::THIS().GetText(TextKeys::kChaseKidnappers));
  if (Player* hero = World::Hero()) hero->joystickEnabled = true;
  AudioManagerExtensions::PlayOneShot(SFX::SaberOpen);
}

// ---- the vanish ----

void KidnapSequence::OnHeroReachedTrigger() {
  // However often the hero comes back into the trigger, the portal appears once.
  if (vanishing_) return;
  vanishing_ = true;
  const engine::Handle<KidnapSequence> self(this);
  auto vanish = [self] {
    if (KidnapSequence* sequence = self.Get()) sequence->VanishFromPortal();
  };
  Follower* follower = CameraFollower();
  Unit* portal = ExitPortal();
  // With no camera or portal to pan to, the vanish starts directly; VanishFromPortal then uses
  // this object's own position.
  if (follower && portal)
    follower->Pan2Target(portal->GetTransform(), nullptr, 2.4f, 0.0f, vanish, nullptr);
  else
    vanish();
}

void KidnapSequence::VanishFromPortal() {
  Unit* portal = ExitPortal();
  engine::TweenManager& tweens = GetScene().Tweens();
  const engine::Handle<KidnapSequence> self(this);
  // Fixed once and captured by value, so the effects and both moves aim at the same point.
  const glm::vec3 at = portal ? portal->Position() : GetTransform().Position();
  ParticleManagerExtensions::Play(Particle::EnergyExplosionGreen, at);
  AudioManagerExtensions::PlayOneShot(SFX::PortalAppear);
  auto swallow = [self, at] {
    KidnapSequence* sequence = self.Get();
    engine::GameObject* group = sequence ? sequence->sabers.Get() : nullptr;
    // With no group to move, the scene still has to finish, so it skips straight to the end.
    if (!group) {
      if (sequence) sequence->CompleteVanish();
      return;
    }
    engine::TweenManager& tw = sequence->GetScene().Tweens();
    engine::Transform& t = group->GetTransform();
    // With the portal at z 30 the group walks from 26 to 27.75, then the inner tweens carry it to
    // 30.5 and one unit up.
    tw.Move(t, at + glm::vec3(0.0f, 0.0f, -2.25f), 0.75f)
        .SetDelay(0.25f)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled()
        .OnStart([] {
          AudioManagerExtensions::PlayOneShot(SFX::PrincessGasp);
          AudioManagerExtensions::PlayOneShot(SFX::PortalJolt);
        })
        .OnComplete([self, at] {
          KidnapSequence* s = self.Get();
          engine::GameObject* g = s ? s->sabers.Get() : nullptr;
          if (!g) return;
          engine::TweenManager& inner = s->GetScene().Tweens();
          // Shrinking and jumping share the same delay and duration, so they run together; only
          // the move reports completion.
          inner.Scale(g->GetTransform(), 0.35f, 0.125f).SetDelay(0.05f).SetEase(engine::Ease::OutQuad).SetUnscaled();
          inner.Move(g->GetTransform(), at + glm::vec3(0.0f, 1.0f, 0.5f), 0.125f)
              .SetDelay(0.05f)
              .SetEase(engine::Ease::OutQuad)
              .SetUnscaled()
              .OnStart([at] {
                AudioManagerExtensions::PlayOneShot(SFX::PortalCinematicEnter);
                AudioManagerExtensions::PlayOneShot(SFX::PrincessScream);
                ParticleManagerExtensions::Emit(Particle::Sparks, 10, at);
              })
              .OnComplete([self] {
                if (KidnapSequence* done = self.Get()) done->CompleteVanish();
              });
        });
  };
  if (portal) {
    engine::Transform& t = portal->GetTransform();
    // StartSequence switched the portal off. It is shown again at zero scale and grows, and the
    // kidnappers set off only once it has reached full size.
    portal->Owner().SetActive(true);
    t.SetLocalScale(glm::vec3(0.0f));
    tweens.Scale(t, 1.0f, 0.25f).SetDelay(0.15f).SetEase(engine::Ease::OutBack).SetUnscaled().OnComplete(swallow);
  } else {
    swallow();
  }
}

void KidnapSequence::CompleteVanish() {
  // Keeps the blast, vibration and shake from playing twice if this is called again.
  if (vanished_) return;
  vanished_ = true;
  if (engine::GameObject* group = sabers.Get()) group->SetActive(false);
  if (engine::GameObject* group = sabers.Get())
    ParticleManagerExtensions::Play(Particle::MagicPillarBlastGreen, group->GetTransform().Position());
  fresnel_.Kill();
  if (engine::Collider* trigger = col.Get()) trigger->SetEnabled(false);
  if (loop_) StopRoutine(loop_);
  loop_ = {};
  if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.characterGetHitVib);
  Shake(1.0f, 2.5f);
}

/*
 * Keeps up to three parts, the light mask, the safe-area disc and the discoverer, at one shared
 * radius through SetRadiuses. RegisterZoner jumps them to the vision radius, while UpdateRadiuses
 * tweens them there once a zone effect completes. Deposits don't touch the radii directly: they go
 * through OnZoneChanged, which asks the world for the effect.
 */
#include "game/world/Zoner.h"

#include "engine/Scene.h"
#include "game/world/IStructureLinks.h"

bool Zoner::OnZoneChanged() {
  World* world = World::THIS;
  if (!world) return false;
  // The callback holds a handle, not a raw this: if the unit is destroyed or handed out again
  // before it runs, Get gives null and nothing is drawn.
  const engine::Handle<Unit> self(this);
  return world->EmitZoneEffect(*this, [self](float rad, glm::vec4 color) {
    if (Unit* unit = self.Get()) unit->SetBuilderRad(rad, color);
  });
}

void Zoner::RegisterZoner() {
  if (radialMask) radialMask->Register();
  UpdateRadiusesImmediate();
}

void Zoner::SetRadiuses(float radius) {
  if (radialMask) radialMask->SetRadius(radius);
  if (zone) zone->SetRadius(radius);
  if (discoverer) discoverer->SetRadius(radius);
}

void Zoner::UpdateRadiusesImmediate() { SetRadiuses(VisionRadius()); }

// The disc is asked first because SetZoneEffectVisualEffectRadius can move the mask alone, leaving
// the two apart.
float Zoner::CurrentRadius() const {
  if (zone) return zone->Radius();
  if (radialMask) return radialMask->Radius();
  return 0.0f;
}

void Zoner::UpdateRadiuses() {
  // Two live tweens would both write the radii on each step. The new one starts at CurrentRadius,
  // so growth interrupted at 3 on its way to 5 goes on from 3.
  radTween.Kill();
  const engine::Handle<Zoner> self(this);
  radTween = GetScene()
                 .Tweens()
                 .Value<float>(CurrentRadius(), VisionRadius(), 0.35f,
                               [self](float v) {
                                 if (Zoner* zoner = self.Get()) zoner->SetRadiuses(v);
                               })
                 .SetEase(engine::Ease::OutQuad)
                 .SetUpdate(engine::UpdateLoop::Fixed)
                 .SetTarget(this);
}

void Zoner::SetZoneEffectVisualEffectRadius(float radius) {
  if (radialMask) radialMask->SetRadius(radius);
}

void Zoner::OnZoneEffectComplete(bool updateRadius) {
  if (updateRadius) UpdateRadiuses();
  if (OnboardingExtensions::IsComplete(Onboarding::Deploy) && OnboardingExtensions::IsNotComplete(Onboarding::HarvestMore)) {
    IStructureLinks::Get().SetOnboardingDelayer(GetScene().Tweens().DelayedCall(
        0.3f,
        [] {
          // The world is looked up again when the delay ends, since it may be gone by then.
          Unit* first = World::THIS ? World::THIS->GetFirstResource() : nullptr;
          if (first) first->OnboardToThis(Onboarding::HarvestMore, nullptr);
        },
        true));
  }
}

void Zoner::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  (void)transactional, (void)rv;
  Building::OnTransaction(otherTransactor, amount, false, false);
  OnZoneChanged();
}

void Zoner::OnSubTransaction(int value) {
  (void)value;
  OnZoneChanged();
}

void Zoner::OnDespawn() {
  // Stopped before the base despawns the unit, so no later step resizes a zone that is out of
  // play.
  radTween.Kill();
  Building::OnDespawn();
}

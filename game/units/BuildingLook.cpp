/*
 * Gives locked buildings their bar texts and plays the one-time unlock show. The saved popped flag
 * decides whether the show still has to run, and its effects come from a delayed call that checks
 * the building again when it fires.
 */
#include "game/units/BuildingLook.h"

#include "engine/Scene.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/world/Building.h"
#include "game/world/World.h"

namespace BuildingLook {

std::string Text(const std::string& key) { return LocalizationLanguage::THIS().GetText(key); }

void PopOnce(Building& building, float delay, float pitch) {
  if (!building.buildingData || building.buildingData->popped) return;
  // Set before the delay starts, so a second call in the meantime, or after a reload, does
  // nothing.
  building.buildingData->popped = true;
  building.GrowUnitModel(0.0f, 1.0f, 0.5f, engine::Ease::OutBack, delay);
  const engine::Handle<Unit> self(&building);
  // The object may be bound to another record before the delay ends; comparing serials keeps the
  // effects from playing for that one.
  const std::uint64_t serial = building.BindingSerial();
  building.GetScene().Tweens().DelayedCall(delay, [self, serial, pitch] {
    Unit* unit = self.Get();
    if (!unit || unit->BindingSerial() != serial) return;
    const glm::vec3 at = unit->Position();
    if (World* world = World::THIS)
      if (engine::ParticleSystem* confetti = world->confettiPS.Get()) {
        confetti->GetTransform().SetPosition(at);
        confetti->Emit(20);
      }
    ParticleManagerExtensions::Play(Particle::Unlocked, at);
    AudioManagerExtensions::PlayOneShot(SFX::UnlockStructure, std::nullopt, pitch);
  });
}

namespace {
std::string RequiredAge() {
  // Without VisualData the age part stays empty and the rest of the text still shows.
  const VisualData* visual = SSingleton<VisualData>::THIS;
  return visual ? visual->requiredAgeInser : std::string();
}
}  // namespace

void ShowLocked(Building& building, const std::string& nameKey) {
  building.OnProgressChangedImmediate(0.0f);
  building.OnSetText("", RequiredAge() + " " + Text(nameKey), 1, 90.0f, 0.0f, true, false);
  building.SetBottomText("");
}

void ShowLockedTouch(Building& building, const std::string& nameKey, bool touching) {
  if (touching)
    building.OnSetText("", Text(nameKey), 1, 10.0f, 0.0f, true, false);
  else
    building.OnSetText("", RequiredAge(), 1, 90.0f, 0.0f, true, false);
}

}  // namespace BuildingLook

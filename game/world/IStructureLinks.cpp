/*
 * The default answers of the structure links for a bare world: an onboarding step goes straight
 * into the saved record, hero requests go to the world's hero, and a missing record or hero turns
 * the call into a no-op.
 */
#include "game/world/IStructureLinks.h"

#include "game/units/House.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/world/World.h"


// A step is complete when its saved state is false, so true means still pending. A step outside
// the saved list is ignored.
void IStructureLinks::CompleteOnboarding(Onboarding step) {
  OnboardingData* data = OnboardingExtensions::Saved();
  const auto index = static_cast<std::size_t>(step);
  if (data && index < data->states.size()) data->states[index] = false;
}

void IStructureLinks::HideOnboardingTools() {
  if (Player* hero = World::Hero()) hero->TerrainWaypointTo(nullptr);
}

void IStructureLinks::AssistHero(std::optional<float> forcedDelay) {
  if (Player* hero = World::Hero()) hero->Assist(forcedDelay);
}

void IStructureLinks::UnlockNextTool() { House::UnlockNextTool(); }

void IStructureLinks::RewardKey(Unit& outpost, glm::vec3 from) {
  (void)outpost, (void)from;
  if (PlayerData* hero = World::THIS ? World::THIS->GetPlayerData() : nullptr) hero->key += 1;
}

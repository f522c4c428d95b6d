#include "game/units/HeroLinks.h"

#include "engine/Log.h"
#include "game/channel/ADTools.h"
#include "game/world/Building.h"
#include "game/world/IStructureLinks.h"
#include "game/world/World.h"

void HeroLinks::Awake() {
  if (!IPlayerLinks::THIS) IPlayerLinks::THIS = this;
}

void HeroLinks::OnDestroy() {
  if (IPlayerLinks::THIS == this) IPlayerLinks::THIS = nullptr;
}

bool HeroLinks::IsOnboardingComplete(Onboarding step) const { return OnboardingExtensions::IsComplete(step); }

void HeroLinks::CompleteOnboarding(Onboarding step) { IStructureLinks::Get().CompleteOnboarding(step); }

void HeroLinks::OnboardFirstDeploy() {
  World* world = World::THIS;
  if (!world) return;
  // The rooms stay hidden until the first harvest; now they show and take deposits.
  for (Unit* unit : world->rooms)
    if (auto* room = dynamic_cast<Building*>(unit)) room->MakeVisuallyEnabled();
  if (!world->rooms.empty()) world->rooms.front()->OnboardToThis(Onboarding::Deploy, nullptr);
}

void HeroLinks::Toast(const std::string& text) { engine::Log::Info("toast: ", text); }

void HeroLinks::RequestInterstitial(const std::string& placement) { ADTools::DelayOpenPlaqueAD(placement, 0.0f, {}); }

void HeroLinks::OnDeathStats(int level, int deathNum, int carried) {
  engine::Log::Info("CustomAnalytics: death_stats level ", level, " deaths ", deathNum, " carried ", carried);
}

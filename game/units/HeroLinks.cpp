#include "game/units/HeroLinks.h"

#include "engine/Log.h"
#include "game/channel/ADTools.h"
#include "game/ui/Toast.h"
#include "game/world/IStructureLinks.h"

void HeroLinks::Awake() {
  if (!IPlayerLinks::THIS) IPlayerLinks::THIS = this;
}

void HeroLinks::OnDestroy() {
  if (IPlayerLinks::THIS == this) IPlayerLinks::THIS = nullptr;
}

bool HeroLinks::IsOnboardingComplete(Onboarding step) const { return OnboardingExtensions::IsComplete(step); }

void HeroLinks::CompleteOnboarding(Onboarding step) { IStructureLinks::Get().CompleteOnboarding(step); }

void HeroLinks::Toast(const std::string& text) { ::Toast::Message(text); }

void HeroLinks::RequestInterstitial(const std::string& placement) { ADTools::DelayOpenPlaqueAD(placement, 0.0f, {}); }

void HeroLinks::OnDeathStats(int level, int deathNum, int carried) {
  engine::Log::Info("CustomAnalytics: death_stats level ", level, " deaths ", deathNum, " carried ", carried);
}

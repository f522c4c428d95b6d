/*
 * Passes the hero's requests on to the onboarding, ads, toast and game screen code. Awake
 * publishes the object as IPlayerLinks::THIS and OnDestroy withdraws it. Calls that need the game
 * screen check for it first, so they also work in a scene without one.
 */
#include "game/units/HeroLinks.h"

#include "engine/Log.h"
#include "game/channel/ADTools.h"
#include "game/ui/ResourceFlights.h"
#include "game/ui/Toast.h"
#include "game/ui/UIManager.h"
#include "game/world/IStructureLinks.h"

void HeroLinks::Awake() {
  // The first one published stays; a later one leaves it in place.
  if (!IPlayerLinks::THIS) IPlayerLinks::THIS = this;
}

void HeroLinks::OnDestroy() {
  // Only the published object clears the pointer, so destroying another cannot unhook it.
  if (IPlayerLinks::THIS == this) IPlayerLinks::THIS = nullptr;
}

bool HeroLinks::IsOnboardingComplete(Onboarding step) const { return OnboardingExtensions::IsComplete(step); }

void HeroLinks::CompleteOnboarding(Onboarding step) { IStructureLinks::Get().CompleteOnboarding(step); }

void HeroLinks::Toast(const std::string& text) { ::Toast::Message(text); }

void HeroLinks::RequestInterstitial(const std::string& placement) { ADTools::DelayOpenPlaqueAD(placement, 0.0f, {}); }

void HeroLinks::OnDeathStats(int level, int deathNum, int carried) {
  engine::Log::Info("CustomAnalytics: death_stats level ", level, " deaths ", deathNum, " carried ", carried);
}

void HeroLinks::DeployKey(engine::GameObject& target, int count, std::function<void()> onComplete) {
  ResourceFlights* flights = UIManager::THIS ? UIManager::THIS->flights.Get() : nullptr;
  // Without a screen to fly the keys, or with none to fly, the base version takes over, callback
  // included.
  if (!flights || count <= 0) {
    IPlayerLinks::DeployKey(target, count, std::move(onComplete));
    return;
  }
  const engine::GameObject* counter = flights->keyIconTarget.Get();
  const glm::vec3 from = counter ? counter->GetTransform().Position() : glm::vec3(0.0f);
  flights->DeployKey(from, target, count, count, nullptr, std::move(onComplete));
}

void HeroLinks::PunchOutpostWaypoints() {
  if (UIManager* ui = UIManager::THIS) ui->PunchOutpostWaypoints();
}

void HeroLinks::PunchFillableWaypoints(bool state) {
  (void)state;
  if (UIManager* ui = UIManager::THIS) ui->PunchFillableWaypoints();
}

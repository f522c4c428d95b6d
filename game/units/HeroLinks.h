#pragma once
// What the running game answers the hero today: onboarding reads and completes the saved steps, a
// death asks the ads for an interstitial, toasts go to the game screen's toast line, and what has
// no screen yet (death statistics) goes to the log.
// Lives on the hero's object and publishes itself as IPlayerLinks while it exists; the missions,
// the game screen, the ads bridge and the evolution and arrival sequences replace their parts.
#include "engine/Component.h"
#include "game/units/IPlayerLinks.h"

class HeroLinks : public engine::Component, public IPlayerLinks {
 public:
  bool IsOnboardingComplete(Onboarding step) const override;
  void CompleteOnboarding(Onboarding step) override;
  void Toast(const std::string& text) override;
  void RequestInterstitial(const std::string& placement) override;
  void OnDeathStats(int level, int deathNum, int carried) override;
  /// The keys leave the key counter's icon and fly to `target`; `onComplete` runs once, when the
  /// last one lands.
  void DeployKey(engine::GameObject& target, int count, std::function<void()> onComplete) override;
  void PunchOutpostWaypoints() override;
  /// The markers punch; the level panel's percentage has no panel to punch yet.
  void PunchFillableWaypoints(bool state) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

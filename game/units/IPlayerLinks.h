#pragma once
// What the hero asks of the systems built on top of it: missions, onboarding, the game screen
// (key display, toasts, waypoints, the devolve label), ads, statistics and the
// evolution and arrival sequences. Those systems publish one implementation; the defaults let a
// bare world (tests, tools) run: nothing is shown, onboarding counts as done and every sequence
// ends at once.
#include <functional>
#include <string>

#include "game/guidance/Onboarding.h"

namespace engine {
class GameObject;
}
class Player;
class Unit;

class IPlayerLinks {
 public:
  virtual ~IPlayerLinks() = default;

  // ---- missions ----
  /// The hero landed a hit.
  virtual void OnHitProgress() {}
  /// The hero took resources from a worker.
  virtual void OnCollectFromWorkerProgress() {}
  /// Keys gained (positive) or spent (negative).
  virtual void OnKeyProgress(int amount) { (void)amount; }
  /// The hero's tool evolved (its ceremony revealed the new tool).
  virtual void OnEvolveProgress() {}

  // ---- onboarding ----
  virtual bool IsOnboardingComplete(Onboarding step) const {
    (void)step;
    return true;
  }
  virtual void CompleteOnboarding(Onboarding step) { (void)step; }

  // ---- game screen ----
  /// The key display: hidden at 0, otherwise the number.
  virtual void ShowKeys(int keys) { (void)keys; }
  virtual void PunchKeyDisplay(bool repeat) { (void)repeat; }
  /// Flies `count` key icons from the key display to `target`, then calls `onComplete` once, when
  /// the last of them has landed.
  virtual void DeployKey(engine::GameObject& target, int count, std::function<void()> onComplete) {
    (void)target, (void)count;
    if (onComplete) onComplete();
  }
  virtual void PunchOutpostWaypoints() {}
  virtual void PunchFillableWaypoints(bool state) { (void)state; }
  virtual void DevolveLabelEnabled(bool enabled) { (void)enabled; }
  virtual void Toast(const std::string& text) { (void)text; }
  /// The level panel's evolve hint follows the hero's tool.
  virtual void UpdateEvolveHint() {}
  /// The arrival's objective card: it begins as the hero appears and shows once the replay at the
  /// exit portal has played; `waitForTap` holds the world until the player taps it.
  virtual void BeginObjective(bool waitForTap) { (void)waitForTap; }
  virtual void ShowObjective(bool waitForTap) { (void)waitForTap; }

  // ---- ads and statistics ----
  /// An interstitial at a natural pause (`placement` names it).
  virtual void RequestInterstitial(const std::string& placement) { (void)placement; }
  virtual void OnDeathStats(int level, int deathNum, int carried) { (void)level, (void)deathNum, (void)carried; }

  // ---- sequences ----
  /// Every spawn: the inventory bag, the meta bar, the meta menu's default owner.
  virtual void OnHeroSpawned(Player& hero) { (void)hero; }
  /// The hero died (its ceremony is already called off and its special particle returned).
  virtual void OnHeroDied(Player& hero) { (void)hero; }

  /// The published links; none uses the defaults above.
  inline static IPlayerLinks* THIS = nullptr;
  static IPlayerLinks& Get() {
    static IPlayerLinks defaults;
    return THIS ? *THIS : defaults;
  }
};

#pragma once
// What structures and zones ask of the systems built on top of them: missions, onboarding steps,
// the house's tools, the hero's assist and keys, the unit sensors, and the game screen's
// waypoints and level panel. Those systems publish one implementation; the defaults let a bare
// world (tests, tools) run: onboarding steps and the house's tool are written into the saved
// records directly, the world's hero is guided directly, everything else does nothing.
#include <optional>

#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/guidance/Onboarding.h"

class Unit;
class IUnitWaypoint;

class IStructureLinks {
 public:
  virtual ~IStructureLinks() = default;

  // Mission progress.
  /// A builder showed the first piece of a foundation.
  virtual void OnFoundationBuilt() {}
  virtual void OnRoomBuilt() {}
  virtual void OnOutpostDeployed(int amount) { (void)amount; }
  virtual void OnOutpostBuilt() {}
  /// The last key lock of the exit portal opened.
  virtual void OnPortalUnlocked() {}
  /// A barrack made its worker.
  virtual void OnWorkerCreated() {}
  virtual void OnFarmBuilt() {}
  /// The hero took one product from a farm.
  virtual void OnCollectFromFarm() {}

  // Onboarding.
  /// Marks `step` complete in the saved onboarding record.
  virtual void CompleteOnboarding(Onboarding step);
  /// Keeps the delayed call that will complete a step, so the onboarding can cancel it.
  virtual void SetOnboardingDelayer(engine::TweenHandle delayer) { (void)delayer; }
  /// Hides what points the way during onboarding (the hero's ground pointer among them).
  virtual void HideOnboardingTools();

  // House and hero.
  /// The house unlocks the tool after its highest unlocked one, up to the age's last tool.
  virtual void UnlockNextTool();
  /// The hero's assist looks for its next target; `forcedDelay` replaces its usual wait.
  virtual void AssistHero(std::optional<float> forcedDelay);
  /// One key for the hero, flying from `from` (world position) to the key counter.
  virtual void RewardKey(Unit& outpost, glm::vec3 from);
  /// Every unit sensor drops `unit` (it can no longer be interacted with).
  virtual void WarnSensors(Unit& unit) { (void)unit; }

  // Game screen.
  virtual IUnitWaypoint* HouseWaypoint() { return nullptr; }
  virtual IUnitWaypoint* OutpostWaypoint(int index) { (void)index; return nullptr; }
  /// The level panel's scale (1.1 at rest, 0.95 while the hero inspects the room, 0 hidden).
  virtual void SetLevelPanel(float scale, bool inspecting, bool immediate) { (void)scale, (void)inspecting, (void)immediate; }
  /// The key icon shown on an outpost's bar.
  virtual engine::Sprite KeySprite() { return {}; }
  /// The level info shows the room's progress at once.
  virtual void UpdateLevelInfoFillImmediate() {}

  /// The published links; none uses the defaults above.
  inline static IStructureLinks* THIS = nullptr;
  static IStructureLinks& Get() {
    static IStructureLinks defaults;
    return THIS ? *THIS : defaults;
  }
};

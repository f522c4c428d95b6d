#pragma once
#include "game/guidance/Onboarding.h"

class Unit;

// The world-space guidance a unit asks for when onboarding points at it: the hero's ground
// waypoint and the label over the unit. The onboarding screens publish an implementation; without
// one, focusing a unit still moves the current step, pans the camera and plays the cue.
class IOnboardingFocus {
 public:
  virtual ~IOnboardingFocus() = default;
  /// True for steps whose guidance points the hero's ground waypoint at the unit.
  virtual bool IsWaypointStep(Onboarding step) const = 0;
  /// Points the hero's ground waypoint at `target`; none clears it.
  virtual void PointHeroWaypoint(Unit* target) = 0;
  /// Shows the step's info text `up` world units above `target` (when the camera pan starts).
  virtual void ShowWaypointLabel(Unit& target, float up, Onboarding step) = 0;

  /// The published guidance; none until the onboarding screens exist.
  inline static IOnboardingFocus* THIS = nullptr;
};

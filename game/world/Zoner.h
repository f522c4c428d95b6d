#pragma once
// A building that lights a zone around it (rooms and outposts). The zone's radius is its vision
// radius: it is drawn as a radial light mask, held by a safe-area disc (`Zone`) and by a
// discoverer that reveals what lies inside, and it grows only through the world's zone effect
// that deposits start.
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "game/ui/RadialMask.h"
#include "game/world/Building.h"
#include "game/world/Discoverer.h"
#include "game/world/World.h"
#include "game/world/Zone.h"
#include "game/world/ZoneData.h"

class Zoner : public Building, public IZoner {
 public:
  using Data = ZoneData;

  /// The zone's light; the safe-area disc; the reach that reveals discovery points. Authored
  /// parts of the unit's own tree (each may be none), kept when its pool hands it out again.
  engine::PartHandle<RadialMask> radialMask;
  engine::PartHandle<Zone> zone;
  engine::PartHandle<Discoverer> discoverer;
  /// The running radius tween, or none.
  engine::TweenHandle radTween;

  // IZoner
  Unit& ZonerUnit() override { return *this; }
  float VisionRadius() const override { return 0.0f; }
  /// Radii grow to the vision radius when `updateRadius`; may then point the onboarding at the
  /// world's first resource.
  void OnZoneEffectComplete(bool updateRadius) override;

  /// Starts the world's zone effect for this zone; false when it did not play.
  virtual bool OnZoneChanged();
  /// Registers the light mask and sets every radius to the vision radius at once.
  void RegisterZoner();
  /// Tweens every radius from the zone's current one to the vision radius (0.35 s, physics step).
  void UpdateRadiuses();
  void UpdateRadiusesImmediate();
  /// The light mask's radius alone.
  void SetZoneEffectVisualEffectRadius(float radius);
  /// The zone's radius now (the safe-area disc's, else the light's).
  float CurrentRadius() const;

  /// The building deposit (never transactional or rewarded), then the zone effect.
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override;
  void OnSubTransaction(int value) override;
  void OnDespawn() override;

 protected:
  void SetRadiuses(float radius);
};

#pragma once
// Added to the enemies of the opening scene: an enemy the hero comes near drifts toward it, so
// the chase ends in a fight. It goes away with its unit (when the unit's object is disabled).
#include "engine/Component.h"

class LateFollower : public engine::Component {
 public:
  /// The hero is noticed within this planar distance and approached at this speed (units/s).
  static constexpr float kReach = 8.0f;
  static constexpr float kSpeed = 5.0f;

 protected:
  void FixedUpdate() override;
  void OnDisable() override;
};

#pragma once
// What the cull manager needs of a unit: where it is, how far outside the view it may stand and
// still count as visible, and the hook that spawns or returns its visuals.
#include <glm/glm.hpp>

class ICullable {
 public:
  virtual ~ICullable() = default;
  /// Units that keep their visuals whatever the camera sees.
  virtual bool SkipCulling() const = 0;
  virtual glm::vec3 GetPosition() const = 0;
  /// Extra margin, as a viewport fraction on every side.
  virtual float CullOffset() const = 0;
  virtual bool IsVisibleByCullSystem() const = 0;
  /// Called only when the visibility differs from IsVisibleByCullSystem.
  virtual void OnVisibilityChanged(bool visible) = 0;
};

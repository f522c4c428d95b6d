#pragma once
// The base of every widget that floats over a unit: a small world canvas hung under the unit's
// anchor, turned to face the game camera every frame, so it follows the unit wherever it moves
// and disappears with it (a unit's anchor goes inactive, or away, with its model).
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderMode.h"

class CanvasBobble : public engine::Component {
 public:
  engine::PartHandle<engine::Canvas> canvas;
  /// True: the canvas faces the game camera; false: it lies flat, facing up.
  bool lookAtCamera = true;

  /// Hangs the widget under `target` at `scale` (world units per canvas unit). Every mode draws in
  /// the world: a bar seen through the game camera reads the same in either.
  void SetFollowTarget(engine::Transform& target, engine::CanvasRenderMode mode, int sortOrder, float scale);
  /// Lets go of the target (the pool takes the widget back under its own parent).
  void StopFollowing() { following_ = false; }
  bool Following() const { return following_; }

 protected:
  void LateUpdate() override;

 private:
  void Face();
  bool following_ = false;
};

#pragma once
// A screen marker for a place the hero goes back to (the house's room, an outpost): drawn as the
// worker's marker is, it fades out as the hero comes near what it points at and back in as the
// hero leaves, following the visual data's waypoint alpha curve.
#include "engine/Handle.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UIWaypoint.h"

class UIWaypointAlpha : public UIWaypoint {
 public:
  /// Fades the whole marker.
  engine::Handle<engine::CanvasGroup> canvasGroup;

  /// Builds the marker on `root` (an object of its own under the waypoint canvas), hidden until
  /// it is pointed.
  static UIWaypointAlpha& Build(engine::GameObject& root, const Look& look);

  /// The marker's opacity now (1 before it was first placed).
  float Alpha() const;

 protected:
  void OnMove() override;
};

#pragma once
// The screen waypoint a full worker or a full farm raises so the player comes to collect. Its look
// comes from the game screen's worker waypoint pool; where that pool has no template yet the
// waypoint is only a state (Shown), so the game runs the same without it.
#include "engine/GameObject.h"
#include "engine/Handle.h"

class FullWaypoint {
 public:
  /// Points a waypoint at `target` (once: a second Show while shown does nothing).
  void Show(engine::Transform& target);
  /// Returns the waypoint to its pool.
  void Hide();
  bool Shown() const { return shown_; }

 private:
  engine::Handle<engine::GameObject> object_;
  bool shown_ = false;
};

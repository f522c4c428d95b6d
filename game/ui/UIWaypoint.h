#pragma once
// A marker on the game screen that points at a unit in the world: it stands over the unit while
// the unit is on screen and, once the unit leaves the view, holds to the screen's edge on the
// unit's side with its arrow turned toward it. The game screen's waypoint canvas carries it (it
// moves there when it is pointed); a scene without that canvas keeps it where it is.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/world/IUnitBars.h"

class UIWaypoint : public engine::Component, public IUnitWaypoint {
 public:
  /// Screen units kept clear between the marker's centre and each edge of the screen.
  static constexpr float kEdgeMargin = 80.0f;
  /// The marker's side, and how far below its centre the arrow's tip reaches.
  static constexpr float kSize = 96.0f;
  static constexpr float kArrowReach = 88.0f;

  /// Turns the arrow toward the target.
  bool rotate = true;
  /// Added to the target's position (world units).
  glm::vec3 offset{0.0f};
  /// The arrow, turned about the marker's centre, and the icon it carries.
  engine::PartHandle<engine::GameObject> arrowPivot;
  engine::PartHandle<engine::Image> icon;

  /// Builds the marker on `root` (the pool's template).
  static void Build(engine::GameObject& root);

  // IUnitWaypoint
  void PointTo(engine::Transform& target) override;
  void Hide() override;

  /// Where the marker stands on the canvas, and the arrow's angle (degrees, 0 = down).
  glm::vec2 CanvasPosition() const;
  float ArrowAngle() const { return angle_; }
  bool Pointing() const { return !target_.IsNull(); }

 protected:
  void LateUpdate() override;

 private:
  /// Places the marker for the target's place on screen; `immediate` turns the arrow at once.
  void Move(bool immediate);

  engine::Handle<engine::GameObject> target_;
  float angle_ = 0.0f;
};

#pragma once
// A marker on the game screen that points at a unit in the world: it stands over the unit while
// the unit is on screen and, once the unit leaves the view, holds to the screen's edge on the
// unit's side with its arrow turned toward it. The game screen's waypoint canvas carries it (it
// moves there when it is pointed); a scene without that canvas keeps it where it is.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/world/IUnitBars.h"

class UIWaypoint : public engine::Component, public IUnitWaypoint {
 public:
  /// The marker's side, and how far below its centre the arrow's tip reaches.
  static constexpr float kSize = 96.0f;
  static constexpr float kArrowReach = 88.0f;
  /// Screen units kept clear between the marker's centre and each edge of the screen: the arrow's
  /// tip stays on the screen whichever edge it points over.
  static constexpr float kEdgeMargin = kArrowReach + 8.0f;

  /// Turns the arrow toward the target.
  bool rotate = true;
  /// Added to the target's position (world units).
  glm::vec3 offset{0.0f};
  /// The arrow, turned about the marker's centre, and the icon it carries.
  engine::PartHandle<engine::GameObject> arrowPivot;
  engine::PartHandle<engine::Image> arrow;
  engine::PartHandle<engine::Image> icon;
  /// The interface icon the marker carries; empty: the current age's resource (what a full worker
  /// or farm holds for the hero), read again at every PointTo.
  std::string iconName;

  /// The look of a marker: the disc's colour and the icon it carries.
  struct Look {
    glm::vec4 disc{0.98f, 0.76f, 0.18f, 1.0f};
    std::string iconName;
  };

  /// Builds a full worker's or farm's marker on `root` (the pool's template).
  static void Build(engine::GameObject& root);

  // IUnitWaypoint
  void PointTo(engine::Transform& target) override;
  void Hide() override;

  /// Punch-scales the marker by `amount` over 0.3 s on real time, `repeat` times (-1: until the
  /// next punch or Hide), from its rest size.
  void Punch(float amount, int repeat);

  /// Where on the canvas the marker stands while its target is in view: `offset` above the target,
  /// or clear above the bar the target shows over itself, whichever is higher.
  glm::vec2 ScreenAim() const;

  /// Where the marker stands on the canvas, and the arrow's angle (degrees, 0 = down).
  glm::vec2 CanvasPosition() const;
  float ArrowAngle() const { return angle_; }
  bool Pointing() const { return !target_.IsNull(); }

 protected:
  /// Adds the marker's rectangle, its arrow, disc and icon under `root` to `waypoint`.
  static void BuildLook(engine::GameObject& root, UIWaypoint& waypoint, const Look& look);
  void LateUpdate() override;
  /// After every placement of the marker (its target is set).
  virtual void OnMove() {}
  engine::GameObject* Target() const { return target_.Get(); }

 private:
  /// Screen pixels per canvas unit of the canvas carrying the marker (1 without one).
  float CanvasScale() const;
  /// Places the marker for the target's place on screen; `immediate` turns the arrow at once.
  void Move(bool immediate);

  engine::Handle<engine::GameObject> target_;
  float angle_ = 0.0f;
  engine::TweenHandle punch_;
};

#pragma once
// The weapon an evolver carries: holds the tool model under its parent, turns it with the
// evolver's facing and plays the recorded procedural motions whose trigger lands each hit.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "game/foundation/SplineMotionPlayer.h"
#include "game/units/ToolMotions.h"
#include "game/world/InteractionType.h"

class Tool : public engine::Component {
 public:
  /// Builds the tool an evolver carries under `owner`: the tool object with its rotator, the
  /// model parent inside it, the shadow parent, and the motion player that moves the model parent.
  static Tool& AddTo(engine::GameObject& owner);

  /// Authored transforms: where the model sits, what turns with the facing, where the shadow goes.
  engine::PartHandle<engine::GameObject> modelParent;
  engine::PartHandle<engine::GameObject> rotator;
  engine::PartHandle<engine::GameObject> shadowParent;
  /// Where the evolver's bars hang: the model's bar anchor in the motions' rest pose, on the tool
  /// itself rather than on what the motions move, so a swing never carries the bars with it.
  engine::PartHandle<engine::GameObject> barAnchor;
  /// The pooled shadow while it is out.
  engine::Handle<engine::GameObject> shadow;
  /// What evolution punches scale on; none punches the model parent.
  engine::PartHandle<engine::GameObject> scaleAnimator;
  /// Plays the motions; its trigger is the hit frame.
  engine::PartHandle<SplineMotionPlayer> animator;
  /// The current tool model.
  engine::Handle<engine::GameObject> umt;

  /// Motion cycles per second (one attack cycle lasts 1 / speed seconds).
  void SetAnimationSpeed(float speed);
  float AnimationSpeed() const;
  /// Gives the motion player the four motions.
  void SetMotions(const ToolMotions& motions);
  /// Takes `model` under the model parent, tints it with the group colour and sets its fresnel:
  /// friendly for group 0, hostile otherwise; the bar anchor moves to the model's. Nothing when
  /// there is no model.
  void SetModel(engine::GameObject* model, int colorIndex, bool animate, int groupIndex, bool sfx);
  /// One full spin of the model (0.45 s).
  void Animate(bool sfx);
  void SetHiddenModel(engine::GameObject& model);
  /// Knocked aside: a tumble to the left or right after 0.1 s.
  void Deflect(const glm::vec3& focal, bool left);
  void SpawnOtherVisuals();
  void DespawnOtherVisuals();
  /// Swings in step with `other` (same place in the cycle, same last trigger).
  void Sync(const Tool& other);
  void PlayAnimation(InteractionType interactionType);
  void Disable();
  /// World rotation of the rotator.
  void SetRotation(const glm::quat& rotation);
  void Interaction(InteractionType type) { (void)type; }
  /// Punches the tool's scale by `amount` over `duration` s.
  void PunchScale(float amount, float duration);
};

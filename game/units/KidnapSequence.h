#pragma once
// The opening scene: two guards carry the princess off toward the hidden exit portal while the
// camera follows them; once the pan ends the stick wakes up and the hero gives chase along a
// corridor, where enemies drift in and guns fire; reaching the kidnappers' spot pans to the
// portal, which appears and swallows them. The hero then walks into the portal, whose time
// travel starts the first age. The scene's one instance is THIS while it exists.
#include <functional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
}
class Unit;

class KidnapSequence : public engine::Component {
 public:
  inline static KidnapSequence* THIS = nullptr;

  /// The corridor: the hero keeps |x| within this, may fall back this far behind the furthest
  /// point it reached, and never passes the portal.
  static constexpr float kCorridorHalfWidth = 3.5f;
  static constexpr float kFallBack = 4.0f;
  /// The kidnappers run to 4 in front of the portal in 3.5 s.
  static constexpr float kRunSeconds = 3.5f;
  static constexpr float kStartWait = 1.25f;

  // Parts (authored in the template).
  engine::PartHandle<engine::GameObject> guardLeft;
  engine::PartHandle<engine::GameObject> guardRigth;
  engine::PartHandle<engine::GameObject> princess;
  /// The help bubble a touch hides.
  engine::PartHandle<engine::GameObject> canvas;
  /// The kidnapper group.
  engine::PartHandle<engine::GameObject> sabers;
  /// The "help" sign over the princess.
  engine::PartHandle<engine::GameObject> help;
  /// Where the opening pan looks.
  engine::PartHandle<engine::GameObject> cam;
  /// The hero reaching this trigger makes the portal appear.
  engine::PartHandle<engine::Collider> col;
  /// The hint that shows once the hero may move.
  engine::PartHandle<engine::GameObject> tutorialCanvas;
  std::shared_ptr<engine::Material> princessMat;

  /// Furthest world z the hero has reached (−100 before it moves).
  float MinDistance() const { return minDistance_; }
  /// The hero may move (the opening pan is over).
  bool JoystickOpen() const { return joystickOpen_; }
  /// The portal has been asked to appear (once, however often the hero comes back).
  bool Vanishing() const { return vanishing_; }
  /// The kidnappers are gone into the portal.
  bool Vanished() const { return vanished_; }

  /// The world's exit portal: the one the world registered, else the first portal of the world.
  static Unit* ExitPortal();
  /// The corridor's z range for a hero whose furthest point is `minDistance`, with the portal at
  /// `portalZ`: never a low bound above the high one.
  static glm::vec2 CorridorZ(float minDistance, float portalZ);

  /// The princess cries out and the kidnappers run; `onComplete` runs when the pan ends.
  void PrincessHelpPun(std::function<void()> onComplete);
  /// The portal appears and takes the kidnappers.
  void VanishFromPortal();
  void CompleteVanish();
  /// A touch on the stick's area hides the help bubble.
  void OnTouch();
  /// The hero's body entered the trigger.
  void OnHeroReachedTrigger();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Routine StartSequence();
  void OpenJoystick();
  void ClampHero();

  float minDistance_ = -100.0f;
  bool joystickOpen_ = false;
  bool vanishing_ = false;
  bool vanished_ = false;
  engine::RoutineId loop_;
  engine::TweenHandle fresnel_;
};

#pragma once
// Owns the game, interface and menu cameras and the field of view; its follower moves the rig
// and its shaker shakes it. The field of view eases toward its target every frame, so an
// interaction that widens the view does so smoothly.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/Follower.h"
#include "game/foundation/Shaker.h"
#include "game/foundation/Singleton.h"

class CameraManager : public Singleton<CameraManager> {
 public:
  /// A canvas drawn by the UI camera or the menu camera, whichever is on.
  struct CanvasBinding {
    engine::Handle<engine::Canvas> canvas;
    /// The camera the canvas is drawn with; GameCameraEnabled points it.
    engine::Handle<engine::Camera> camera;
  };

  engine::Handle<engine::GameObject> gameCameraTransform;
  engine::Handle<engine::GameObject> uiCameraTransform;
  engine::Handle<engine::Camera> gameCamera;
  engine::Handle<engine::Camera> uiCamera;
  engine::Handle<engine::Camera> menuCamera;
  std::vector<CanvasBinding> canvasUpdateList;
  /// The rig that follows the hero; its time-scale factor joins the world's.
  engine::Handle<Follower> camFollower;
  engine::Handle<Shaker> camShaker;
  /// Degrees.
  float defaultFOV = 30.0f;
  /// Authored; no logic reads it.
  float addedFOV = 2.0f;
  /// Fraction of the remaining difference closed per second.
  float fovSpeed = 2.0f;
  float TargetFOV = 30.0f;
  float currentFOV = 30.0f;
  /// A pending onboarding delay, killed on every level load.
  inline static engine::TweenHandle OnboardingDelayTween;

  /// Widens the view to defaultFOV + amount (the interaction target's rule).
  void FOVOut(float amount) { TargetFOV = defaultFOV + amount; }
  void FOVReset() { TargetFOV = defaultFOV; }

  /// The game and UI cameras are on and the menu camera off (or the reverse); the listed canvases
  /// follow the UI camera when on, the menu camera when off.
  bool GameCameraEnabled() const;
  void SetGameCameraEnabled(bool enabled);
  glm::vec3 GameCameraPosition() const;
  glm::vec2 GameCameraPositionXZ() const;

  /// Before a world is built: drops the pending onboarding delay, ends pans and shakes.
  void OnLeveLoad();
  /// After a world is built: the rig jumps onto the hero.
  void OnLeveLoadFinished();

 protected:
  void Start() override;
  void Update() override;
};

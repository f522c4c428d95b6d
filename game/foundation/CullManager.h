#pragma once
// Decides which units are in the camera's view (plus margins), so that the others return their
// visual models and bars to the pools and get them back when they come into view again.
#include <functional>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/render/Camera.h"
#include "game/foundation/ICullable.h"
#include "game/foundation/Singleton.h"

class CullManager : public Singleton<CullManager> {
 public:
  /// Reference screen the pixel margins are authored for.
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  engine::Handle<engine::Camera> cullCamera;
  /// Extra margins as viewport fractions: left, right, bottom, top.
  glm::vec4 offsetPercent{0.0f};
  /// Margins in pixels of the reference screen (left, right, bottom, top); rescaled to the
  /// device screen when the manager starts.
  glm::vec4 offsetPixel{0.0f};
  /// Visits the units checked: the world's live unit list, assigned on every world load.
  std::function<void(const std::function<void(ICullable&)>&)> Cullables;

  /// Rescales `offsetPixel` to a screen of `width` × `height` pixels (done once at start with the
  /// device screen).
  void RescaleToScreen(int width, int height);
  /// Screen width × amount / 1080 (a reference-screen width in device pixels).
  static float WidthPadding(float amount);
  /// Screen height × amount / 1920.
  static float HeightPadding(float amount);

  /// True when `position` falls within the viewport widened by `offsetPercent` and `offset` on
  /// every side; the bounds are inclusive. False without a camera.
  bool IsVisibleByScreen(const glm::vec3& position, float offset) const;
  /// True when `position` falls within the camera's pixel rectangle (inclusive).
  bool IsVisibleByScreenEdge(const glm::vec3& position) const;
  /// Tells every unit whose visibility changed (the camera's view is taken once for all of them).
  void Check();

 protected:
  void Start() override;

 private:
  bool IsVisibleIn(const engine::CameraView& view, const glm::vec3& position, float offset) const;

  bool rescaled_ = false;
};

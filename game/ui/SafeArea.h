#pragma once
// A screen panel kept inside the device's safe area and lifted above the banner ad while one shows.
#include <glm/glm.hpp>

#include "engine/Component.h"

class SafeArea : public engine::Component {
 public:
  /// Keep the bottom edge (and the top edge) inside the safe area.
  bool safeBottom = true;
  bool safeTop = true;

  /// Anchors in fractions of the screen and the bottom offset in pixels, as last laid out; also
  /// given to the object's RectTransform when it has one.
  glm::vec2 anchorMin{0.0f};
  glm::vec2 anchorMax{1.0f};
  float bottomOffset = 0.0f;

  /// The ad manager reports every banner show and hide here (height 0 when hidden); every active
  /// panel lays itself out again at once, and panels enabled later use the last height.
  static void OnBannerVisibilityChanged(float bannerHeight);
  static float BannerHeight();

  ~SafeArea() override;

  /// Lays the panel out for the current banner; does nothing while it is inactive in the scene.
  void UpdateSafeArea();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/CanvasRenderMode.h"

namespace engine {

class RectTransform;

// The root of a UI tree. A screen-space canvas covers the window and scales its reference
// resolution to the window (blending width and height matching by `match`, as phone layouts do);
// camera screen space draws the same way here, since nothing 3D is drawn after the views. A world
// canvas is a rectangle placed in the 3D scene by its object's transform (bars over units), drawn
// through the main camera beneath every screen canvas. Canvases draw in increasing sort order;
// world canvases first, farthest first.
class Canvas : public Component {
 public:
  using RenderMode = CanvasRenderMode;
  /// Screen space, overlay or camera (both cover the window).
  bool CoversScreen() const { return mode_ != CanvasRenderMode::WorldSpace; }

  RenderMode Mode() const { return mode_; }
  void SetMode(RenderMode mode) { mode_ = mode; }
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  /// The layout size the screens are authored for (portrait phone).
  glm::vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(const glm::vec2& size) { reference_ = glm::max(size, glm::vec2(1.0f)); }
  /// 0 matches the width, 1 the height, in between blends the two (logarithmically).
  float Match() const { return match_; }
  void SetMatch(float match) { match_ = match < 0.0f ? 0.0f : match > 1.0f ? 1.0f : match; }

  /// Window pixels per canvas unit (screen canvases; 1 for world canvases).
  float ScaleFactor() const { return scaleFactor_; }
  /// Sizes a screen canvas to a window of `width` × `height` pixels (called by the UI system each frame).
  void FitToScreen(int width, int height);
  RectTransform* Rect() const;

 private:
  RenderMode mode_ = CanvasRenderMode::ScreenSpaceOverlay;
  int sortOrder_ = 0;
  glm::vec2 reference_{1080.0f, 1920.0f};
  float match_ = 0.5f;
  float scaleFactor_ = 1.0f;
};

// Fades and disables a whole subtree: alpha multiplies down the hierarchy, a group that is not
// interactable disables the buttons under it, and one that does not block raycasts lets pointers
// pass through everything under it.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Clips the drawing and the pointer hits of everything under it to its own rectangle.
class RectMask : public Component {};

}  // namespace engine

#pragma once
// How a canvas is placed: over the screen, in front of the camera, or as a quad in the world.
namespace engine {

enum class CanvasRenderMode : int {
  ScreenSpaceOverlay = 0,
  ScreenSpaceCamera = 1,
  WorldSpace = 2,
};

}  // namespace engine

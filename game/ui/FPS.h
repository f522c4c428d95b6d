#pragma once
// Developer tool: sets the application's target frame rate when created. Debug builds only.
#ifndef NDEBUG
#include <functional>

#include "engine/Component.h"

class FPS : public engine::Component {
 public:
  int targetFrameRate = 60;
  /// Where the frame rate goes (the application's frame limiter); unset does nothing.
  std::function<void(int framesPerSecond)> setTargetFrameRate;

 protected:
  void Awake() override {
    if (setTargetFrameRate) setTargetFrameRate(targetFrameRate);
  }
};
#endif

#pragma once
// What the tween tests share: a float to animate and a way to step a manager's normal loop.
#include <functional>

#include "engine/TweenManager.h"

namespace tween_test {

struct Box {
  float value = 0.0f;
  std::function<float()> Get() {
    return [this] { return value; };
  }
  std::function<void(float)> Set() {
    return [this](float v) { value = v; };
  }
};

inline void Step(engine::TweenManager& tweens, float seconds, int frames = 1) {
  for (int i = 0; i < frames; ++i) tweens.Update(engine::UpdateLoop::Normal, seconds, seconds);
}

}  // namespace tween_test

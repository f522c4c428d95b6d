#pragma once
// Placeholder for the tween manager: the scene advances it in each update loop.
namespace engine {

/// Which phase of the frame advances a tween.
enum class UpdateLoop { Normal, Late, Fixed, Manual };

class TweenManager {
 public:
  /// Advances every tween of `loop` by the scaled or unscaled delta each tween asks for.
  void Update(UpdateLoop loop, float scaledDelta, float unscaledDelta) {
    (void)loop;
    (void)scaledDelta;
    (void)unscaledDelta;
  }
  void KillAll() {}
};

}  // namespace engine

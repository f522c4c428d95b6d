#pragma once
// Frame time as the game reads it: scaled and unscaled deltas and totals, the time scale the
// game sets every frame, and the frame count. Only the scene advances it.
#include <cstdint>

namespace engine {

class Time {
 public:
  /// Seconds of game time this frame (unscaled delta × time scale); inside a fixed step, the step.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Seconds of real time this frame, whatever the time scale.
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Seconds of game time since the scene started (sum of scaled deltas).
  double TotalTime() const { return totalTime_; }
  double UnscaledTotalTime() const { return unscaledTotalTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  float TimeScale() const { return timeScale_; }
  /// Negative values are treated as 0 (a paused world).
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  std::uint64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

 private:
  friend class Scene;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double totalTime_ = 0.0;
  double unscaledTotalTime_ = 0.0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine

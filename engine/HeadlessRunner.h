#pragma once
// Drives a scene without a window: fixed frame times, as fast as the machine allows, with the
// device clock moving by exactly the simulated time so that timers saved in records advance as
// they would in play. The sim and the end-to-end tests run the game through it.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Clock.h"

namespace engine {

class Scene;

class HeadlessRunner {
 public:
  /// Real seconds per simulated frame: a 60 Hz display.
  static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

  /// `clock` is the scene's device clock when the scene was built with one (it is advanced by
  /// each frame); without it only the scene's own time moves. The scene's asset loader, when it
  /// has one, waits for its workers from now on (see AssetLoader::SetWaitForWorkers).
  explicit HeadlessRunner(Scene& scene, std::shared_ptr<ManualClock> clock = nullptr,
                          float frameTime = kDefaultFrameTime);

  /// Frames that cover `seconds` of simulated time, rounded up (a partial frame still runs).
  static std::uint64_t FramesFor(double seconds, float frameTime = kDefaultFrameTime);

  /// Runs up to `frames` frames; `stop`, checked after each frame, ends the run early, and so does
  /// the game asking to quit (Scene::RequestQuit).
  /// Returns the number of frames run.
  std::uint64_t Run(std::uint64_t frames, const std::function<bool()>& stop = {});
  /// Sends the application pause, as the system does when a player leaves the game, so that
  /// everything that saves on pause saves. Call once, after the last frame.
  void Quit();

  std::uint64_t FramesRun() const { return framesRun_; }
  /// Simulated real time run so far.
  double SecondsRun() const { return static_cast<double>(framesRun_) * frameTime_; }
  float FrameTime() const { return frameTime_; }

 private:
  Scene& scene_;
  std::shared_ptr<ManualClock> clock_;
  float frameTime_;
  std::uint64_t framesRun_ = 0;
};

}  // namespace engine

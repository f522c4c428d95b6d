#include "engine/HeadlessRunner.h"

#include <cmath>

#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Scene& scene, std::shared_ptr<ManualClock> clock, float frameTime)
    : scene_(scene), clock_(std::move(clock)), frameTime_(frameTime > 0.0f ? frameTime : kDefaultFrameTime) {
  // Simulated frames run faster than any worker: a load completes at its frame, not when the
  // machine happens to finish it, so a run is the same on every machine.
  if (AssetLoader* loader = scene.GetSystem<AssetLoader>()) loader->SetWaitForWorkers(true);
}

std::uint64_t HeadlessRunner::FramesFor(double seconds, float frameTime) {
  // Written as negated comparisons so that NaN also gives 0 frames.
  if (!(seconds > 0.0) || !(frameTime > 0.0f)) return 0;
  // A hair of slack so that 1 s at 60 Hz is 60 frames, not 61 from the rounding of 1/60.
  const double frames = std::ceil(seconds / static_cast<double>(frameTime) - 1e-6);
  // A duration shorter than the slack rounds to 0 above, yet it still gets one frame.
  return frames < 1.0 ? 1 : static_cast<std::uint64_t>(frames);
}

std::uint64_t HeadlessRunner::Run(std::uint64_t frames, const std::function<bool()>& stop) {
  std::uint64_t run = 0;
  while (run < frames) {
    if (clock_) clock_->Advance(frameTime_);
    scene_.Frame(frameTime_);
    ++run;
    ++framesRun_;
    if (scene_.QuitRequested() || (stop && stop())) break;
  }
  return run;
}

void HeadlessRunner::Quit() { scene_.SendApplicationPause(true); }

}  // namespace engine

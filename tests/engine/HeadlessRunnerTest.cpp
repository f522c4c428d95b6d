/*
 * Drives a scene through the headless runner and checks how many frames run, how far the clock
 * moves and what ends a run. A run stops at its frame limit, when a caller's condition holds, or
 * when the game asks to quit.
 */
#include "engine/HeadlessRunner.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"

namespace {

// Records what a component sees over a run, to check the runner's frames and the final pause.
class Probe : public engine::Component {
 public:
  int updates = 0;
  int pauses = 0;

 protected:
  void Update() override { ++updates; }
  void OnApplicationPause(bool paused) override { pauses += paused ? 1 : 0; }
};

TEST(HeadlessRunner, RunsFixedFramesMovesTheDeviceClockAndPausesOnQuit) {
  // Scene and runner share this clock, so the test can read from it the time the runner adds: 60
  // frames make one second.
  auto clock = std::make_shared<engine::ManualClock>(0);
  engine::Scene scene(1, clock);
  Probe& probe = scene.CreateObject("probe").AddComponent<Probe>();
  engine::HeadlessRunner runner(scene, clock);

  EXPECT_EQ(runner.Run(60), 60u);
  EXPECT_EQ(probe.updates, 60);
  EXPECT_EQ(scene.GetTime().FrameCount(), 60u);
  EXPECT_NEAR(scene.GetTime().UnscaledTotalTime(), 1.0, 1e-5);
  EXPECT_NEAR(engine::Clock::TicksToSeconds(clock->NowTicks()), 1.0, 1e-5);
  EXPECT_EQ(probe.pauses, 0);

  // The condition holds at the 70th update, 10 frames into this call. Run returns the frames of
  // one call, while FramesRun adds up both.
  EXPECT_EQ(runner.Run(100, [&] { return probe.updates == 70; }), 10u);
  runner.Quit();
  EXPECT_EQ(probe.pauses, 1);
  EXPECT_EQ(runner.FramesRun(), 70u);
}

// The game asking to quit (the player chose Quit) ends the run after that frame.
TEST(HeadlessRunner, AQuitAskedByTheGameEndsTheRun) {
  class Quitter : public engine::Component {
   protected:
    void Update() override {
      if (++updates == 5) GetScene().RequestQuit();
    }

   public:
    int updates = 0;
  };
  engine::Scene scene;
  Quitter& quitter = scene.CreateObject("quitter").AddComponent<Quitter>();
  engine::HeadlessRunner runner(scene);
  EXPECT_EQ(runner.Run(60), 5u);
  EXPECT_EQ(quitter.updates, 5);
}

TEST(HeadlessRunner, SecondsBecomeWholeFramesRoundedUp) {
  struct Case {
    double seconds;
    std::uint64_t frames;
  };
  // At 60 frames a second, 1.01 s is 60.6 frames and becomes 61, while 1.0 s stays exactly 60.
  // Negative time gives none.
  for (const Case c : {Case{1.0, 60}, Case{10.0, 600}, Case{0.001, 1}, Case{1.01, 61}, Case{0.0, 0}, Case{-1.0, 0}})
    EXPECT_EQ(engine::HeadlessRunner::FramesFor(c.seconds), c.frames) << c.seconds;
}

}  // namespace

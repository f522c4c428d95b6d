#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"

namespace {

using engine::Routine;
using engine::RoutineId;
using engine::Scene;

// A component whose routines note what they reach.
class Host : public engine::Component {};

Routine Waits(std::vector<std::string>& log, Scene& scene, const bool& ready) {
  log.push_back("begin@" + std::to_string(scene.GetTime().FrameCount()));
  co_await engine::NextFrame{};
  log.push_back("next@" + std::to_string(scene.GetTime().FrameCount()));
  co_await engine::EndOfFrame{};
  log.push_back("end@" + std::to_string(scene.GetTime().FrameCount()));
  co_await engine::Seconds{0.5f};
  log.push_back("seconds@" + std::to_string(scene.GetTime().FrameCount()));
  co_await engine::RealSeconds{0.5f};
  log.push_back("real@" + std::to_string(scene.GetTime().FrameCount()));
  co_await engine::Until{[&ready] { return ready; }};
  log.push_back("until@" + std::to_string(scene.GetTime().FrameCount()));
}

TEST(Routine, EachWaitResumesWhenItIsOver) {
  Scene scene;
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  std::vector<std::string> log;
  bool ready = false;
  const RoutineId id = host.StartRoutine(Waits(log, scene, ready));
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0"}));  // runs at once up to its first wait

  // Quarter-second frames keep the sums exact.
  scene.Frame(0.25f);  // frame 1: next frame, then the end of the same frame
  EXPECT_EQ(log.back(), "end@1");
  // Scaled seconds stand still while the world is paused; real seconds do not.
  scene.GetTime().SetTimeScale(0.0f);
  for (int i = 0; i < 5; ++i) scene.Frame(0.25f);
  EXPECT_EQ(log.back(), "end@1");
  scene.GetTime().SetTimeScale(1.0f);
  scene.Frame(0.25f);
  EXPECT_EQ(log.back(), "end@1");
  scene.Frame(0.25f);  // 0.5 s of game time since the wait began
  EXPECT_EQ(log.back(), "seconds@8");
  scene.GetTime().SetTimeScale(0.0f);
  scene.Frame(0.25f);
  scene.Frame(0.25f);
  EXPECT_EQ(log.back(), "real@10");
  scene.Frame(0.25f);
  EXPECT_TRUE(scene.Routines().IsRunning(id));
  ready = true;
  scene.Frame(0.25f);
  EXPECT_EQ(log.back(), "until@12");
  EXPECT_FALSE(scene.Routines().IsRunning(id));
}

Routine StopsItself(int& steps, Scene& scene, RoutineId& self) {
  for (;;) {
    ++steps;
    if (steps == 2) scene.Routines().Stop(self);
    co_await engine::NextFrame{};
  }
}

Routine StopsOther(int& steps, Scene& scene, const RoutineId& other) {
  ++steps;
  scene.Routines().Stop(other);
  co_await engine::NextFrame{};
  ++steps;
}

Routine Once(int& steps) {
  ++steps;
  co_return;
}

Routine Counts(int& steps) {
  for (;;) {
    ++steps;
    co_await engine::NextFrame{};
  }
}

TEST(Routine, StopsFromInsideItsOwnBodyOrAnotherOnes) {
  Scene scene;
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  int selfSteps = 0, victimSteps = 0, killerSteps = 0;
  RoutineId self;
  self = host.StartRoutine(StopsItself(selfSteps, scene, self));
  const RoutineId victim = host.StartRoutine(Counts(victimSteps));
  host.StartRoutine(StopsOther(killerSteps, scene, victim));  // stops the victim while it waits
  for (int i = 0; i < 4; ++i) scene.Frame(0.1f);
  EXPECT_EQ(selfSteps, 2);
  EXPECT_EQ(victimSteps, 1);
  EXPECT_EQ(killerSteps, 2);
  EXPECT_EQ(scene.Routines().Count(), 0u);
  // A routine that ends before its first wait has run and is not listed.
  int once = 0;
  EXPECT_FALSE(host.StartRoutine(Once(once)));
  EXPECT_EQ(once, 1);
}

TEST(Routine, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
  Scene scene;
  engine::GameObject& a = scene.CreateObject("a");
  engine::GameObject& b = scene.CreateObject("b");
  Host& disabled = a.AddComponent<Host>();
  Host& destroyed = b.AddComponent<Host>();
  int aSteps = 0, bSteps = 0;
  disabled.StartRoutine(Counts(aSteps));
  destroyed.StartRoutine(Counts(bSteps));
  scene.Frame(0.1f);
  disabled.SetEnabled(false);
  scene.Destroy(b);
  scene.Frame(0.1f);
  scene.Frame(0.1f);
  EXPECT_EQ(aSteps, 2);
  EXPECT_EQ(bSteps, 2);
  EXPECT_EQ(scene.Routines().Count(), 0u);
  // A component that is not active and enabled cannot start one.
  EXPECT_FALSE(disabled.StartRoutine(Counts(aSteps)));
  EXPECT_EQ(aSteps, 2);
}

}  // namespace

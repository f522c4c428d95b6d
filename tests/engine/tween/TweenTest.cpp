/*
 * Checks single tweens: how values move, loop, wait and end, and what the manager does when
 * callbacks or destroyed targets interfere. The first tests drive a bare TweenManager with Step
 * and read plain boxes. The later ones use a scene, whose Frame moves its own manager through the
 * normal, late and fixed loops, or move transforms with a separate manager. A tween reads its
 * start value when it starts, not when it is created, so changes made before the first step count.
 * Most use linear easing, so that expected values follow from the time passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Scene.h"
#include "engine/TweenManager.h"
#include "TweenTestSupport.h"
#include "engine/render/Material.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenHandle;
using engine::TweenManager;
using engine::UpdateLoop;

using tween_test::Box;
using tween_test::Step;

TEST(Tween, ValueReachesItsEndExactlyAndCompletesOnce) {
  TweenManager tweens;
  Box box;
  int completed = 0, started = 0, killed = 0;
  TweenHandle h = tweens.To<float>(box.Get(), box.Set(), 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnStart([&] { ++started; })
                      .OnComplete([&] { ++completed; })
                      .OnKill([&] { ++killed; });
  // A quarter of the way from 0 to 10. OnStart runs with this first step, not when the tween is
  // made.
  Step(tweens, 0.25f);
  EXPECT_FLOAT_EQ(box.value, 2.5f);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(h.IsPlaying());
  Step(tweens, 0.5f, 3);  // well past the end
  EXPECT_FLOAT_EQ(box.value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);  // auto-killed when complete
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(tweens.Count(), 0u);
  h.Kill();  // a stale handle is harmless
}

TEST(Tween, WholeNumbersRoundAndTheDefaultEaseApplies) {
  TweenManager tweens;
  std::vector<int> seen;
  // The tween loses 1 per second. At 0.26 s it is 9.74, rounded to 10; at 4.26 s 5.74, rounded to
  // 6; at 14.26 s it is held at 0. The extra 10 in front is the start value.
  tweens.Value(10, 0, 10.0f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Step(tweens, 0.26f);
  Step(tweens, 4.0f);
  Step(tweens, 10.0f);
  EXPECT_EQ(seen, (std::vector<int>{10, 10, 6, 0}));  // the start value is written when it starts

  Box box;
  // Applies to tweens made after it that set no ease: half way, in-quad gives 0.5 * 0.5 = 0.25.
  tweens.SetDefaultEase(Ease::InQuad);
  tweens.To<float>(box.Get(), box.Set(), 1.0f, 1.0f);
  Step(tweens, 0.5f);
  EXPECT_FLOAT_EQ(box.value, 0.25f);
}

TEST(Tween, LoopsRestartYoyoAndIncrement) {
  struct Case {
    LoopType type;
    int loops;
    float at;  // seconds into a 1 s tween from 0 to 10
    float expected;
    int stepsCompleted;
  };
  // Restart begins each run at 0, yoyo runs every second one backwards, incremental begins where
  // the last run ended. So 1.5 s is 5 with restart and 15 with incremental. The endless yoyo at
  // 7.25 s has seven runs behind it and is a quarter into a backward one: 10 - 2.5 = 7.5.
  const Case cases[] = {
      {LoopType::Restart, 3, 1.5f, 5.0f, 1},  {LoopType::Restart, 3, 3.5f, 10.0f, 3},
      {LoopType::Yoyo, 2, 1.25f, 7.5f, 1},    {LoopType::Yoyo, 2, 5.0f, 0.0f, 2},
      {LoopType::Incremental, 2, 1.5f, 15.0f, 1}, {LoopType::Incremental, 2, 9.0f, 20.0f, 2},
      {LoopType::Yoyo, -1, 7.25f, 7.5f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops << " at " << c.at);
    TweenManager tweens;
    Box box;
    int steps = 0;
    TweenHandle h = tweens.To<float>(box.Get(), box.Set(), 10.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnStepComplete([&] { ++steps; });
    // Each time is a multiple of 0.25, and the small margin keeps rounding from adding one step
    // too many: 1.5 s takes six.
    for (float t = 0.0f; t < c.at - 1e-4f; t += 0.25f) Step(tweens, 0.25f);
    EXPECT_NEAR(box.value, c.expected, 1e-3f);
    EXPECT_EQ(steps, c.stepsCompleted);
    // Each run lasts 1 s, so the tween is still alive while fewer seconds than loops have passed,
    // or if it loops forever.
    EXPECT_EQ(h.IsActive(), c.loops < 0 || c.at < static_cast<float>(c.loops));
  }
}

TEST(Tween, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  TweenManager tweens;
  Box box;
  bool started = false;
  tweens.To<float>(box.Get(), box.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
    started = true;
  });
  Step(tweens, 0.25f);
  EXPECT_FALSE(started);
  box.value = 6.0f;  // moved by someone else during the delay
  // The delay of 0.5 s ends exactly here, so the tween starts from 6 and writes that value
  // unchanged.
  Step(tweens, 0.25f);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(box.value, 6.0f);
  // Half way from 6 to 10. A start value read at creation would have given 5.
  Step(tweens, 0.5f);
  EXPECT_FLOAT_EQ(box.value, 8.0f);
}

TEST(Tween, FromRelativeAndSpeedBased) {
  TweenManager tweens;
  Box a, b, c;
  a.value = 3.0f;
  // From replaces the current 3 as the start, so the value runs from 0 to 1.
  tweens.To<float>(a.Get(), a.Set(), 1.0f, 1.0f).From(0.0f).SetEase(Ease::Linear);
  b.value = 3.0f;
  // Relative makes 2 a distance, so the value runs from 3 to 5.
  tweens.To<float>(b.Get(), b.Set(), 2.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
  // 10 units at 5 per second: 2 seconds.
  TweenHandle speed = tweens.To<float>(c.Get(), c.Set(), 10.0f, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
  // The speed-based tween has covered 0.5 s * 5 per second = 2.5.
  Step(tweens, 0.5f);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_FLOAT_EQ(b.value, 4.0f);
  EXPECT_FLOAT_EQ(c.value, 2.5f);
  Step(tweens, 1.5f);
  EXPECT_FLOAT_EQ(b.value, 5.0f);
  EXPECT_FLOAT_EQ(c.value, 10.0f);
  EXPECT_FALSE(speed.IsActive());
}

TEST(Tween, KillByTargetStopsOnlyThatTargetsTweens) {
  TweenManager tweens;
  int ownerA = 0, ownerB = 0;
  Box x, y, z;
  int completes = 0, kills = 0;
  tweens.To<float>(x.Get(), x.Set(), 1.0f, 1.0f).SetTarget(&ownerA).OnKill([&] { ++kills; }).OnComplete([&] {
    ++completes;
  });
  tweens.To<float>(y.Get(), y.Set(), 1.0f, 1.0f).SetTarget(&ownerA).OnKill([&] { ++kills; });
  TweenHandle other = tweens.To<float>(z.Get(), z.Set(), 1.0f, 1.0f).SetTarget(&ownerB);
  Step(tweens, 0.5f);
  EXPECT_TRUE(tweens.IsTweening(&ownerA));
  // Returns how many tweens were stopped. A plain kill runs OnKill but not OnComplete, and leaves
  // the values where they are.
  EXPECT_EQ(tweens.Kill(&ownerA), 2);
  EXPECT_EQ(kills, 2);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(tweens.IsTweening(&ownerA));
  EXPECT_TRUE(other.IsActive());
  // These tweens use the default ease, so the value is remembered rather than computed.
  const float before = x.value;
  Step(tweens, 0.25f);
  EXPECT_FLOAT_EQ(x.value, before);

  // Killing with completion lands on the end first.
  EXPECT_EQ(tweens.Kill(&ownerB, /*complete=*/true), 1);
  EXPECT_FLOAT_EQ(z.value, 1.0f);
  EXPECT_EQ(tweens.Count(), 0u);
  // A null target matches nothing.
  EXPECT_EQ(tweens.Kill(static_cast<int*>(nullptr)), 0);
}

TEST(Tween, CallbacksMayKillAndCreateTweens) {
  TweenManager tweens;
  Box a, b, c, d;
  TweenHandle second;
  TweenHandle created;
  int target = 0;
  // The first tween's update kills the second (later in the list) and itself, and starts another.
  tweens.To<float>(a.Get(), a.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    // Both handles are still empty when this lambda is made. They are captured by reference and
    // filled before the first step runs it.
    second.Kill();
    tweens.Kill(&target);
    // Without the check, each further update would start one more tween.
    if (!created.IsActive()) created = tweens.To<float>(c.Get(), c.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
  }).SetTarget(&target);
  second = tweens.To<float>(b.Get(), b.Set(), 1.0f, 1.0f);
  // A tween that kills everything, itself included, from its own completion.
  tweens.To<float>(d.Get(), d.Set(), 1.0f, 0.1f).OnComplete([&] { tweens.KillAll(); });
  // Tweens move in the order they were made: a writes 0.25 and then runs its callback, b is
  // already dead, and d, only 0.1 s long, completes and kills the rest.
  Step(tweens, 0.25f);
  EXPECT_FLOAT_EQ(a.value, 0.25f);
  EXPECT_FLOAT_EQ(b.value, 0.0f);  // killed before its turn
  EXPECT_FLOAT_EQ(c.value, 0.0f);  // created during the update: moves from the next one
  EXPECT_FALSE(created.IsActive());  // ... and killed with everything by the last tween
  EXPECT_EQ(tweens.Count(), 0u);

  // A tween may replace its own callback and kill itself while that callback runs.
  TweenHandle self;
  int calls = 0;
  self = tweens.To<float>(a.Get(), a.Set(), 0.0f, 1.0f).OnUpdate([&] {
    ++calls;
    // Replaces the callback that is running at this moment, so the manager must keep the old one
    // alive until it returns.
    self.OnUpdate([&] { calls += 100; });
    self.Kill();
  });
  Step(tweens, 0.1f, 3);
  // A count of 101 or more would mean that the replacement ran although the tween was already
  // killed.
  EXPECT_EQ(calls, 1);
}

TEST(Tween, CompleteAndRestartAndPause) {
  TweenManager tweens;
  Box box;
  int completes = 0;
  TweenHandle h = tweens.To<float>(box.Get(), box.Set(), 4.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetAutoKill(false)
                      .OnComplete([&] { ++completes; });
  Step(tweens, 0.5f);
  h.Pause();
  // Paused at 2.0, half way to 4, and this time is not made up later.
  Step(tweens, 0.25f);
  EXPECT_FLOAT_EQ(box.value, 2.0f);
  h.Complete();
  EXPECT_FLOAT_EQ(box.value, 4.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(h.IsActive());  // kept: auto-kill is off
  // Also ends the earlier pause: the next 0.25 s moves the value to 1.
  h.Restart();
  EXPECT_FLOAT_EQ(box.value, 0.0f);
  Step(tweens, 0.25f);
  EXPECT_FLOAT_EQ(box.value, 1.0f);
  // Infinite loops have no end to jump to.
  TweenHandle forever = tweens.To<float>(box.Get(), box.Set(), 1.0f, 1.0f).SetLoops(-1);
  // Does nothing to an endless tween, which simply plays on.
  forever.Complete();
  EXPECT_TRUE(forever.IsPlaying());
}

TEST(Tween, DelayedCallReportsItsProgress) {
  TweenManager tweens;
  std::vector<float> progress;
  bool called = false;
  TweenHandle h = tweens.DelayedCall(0.5f, [&] { called = true; });
  // The update callback runs on the last step too, so the progress seen is 0.25 / 0.5 = 0.5 and
  // then 1.
  h.OnUpdate([&] { progress.push_back(h.ElapsedPercentage()); });
  Step(tweens, 0.25f);
  EXPECT_FALSE(called);
  Step(tweens, 0.25f);
  EXPECT_TRUE(called);
  // Asserted, not just expected, because the next lines index into the list.
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_FLOAT_EQ(progress[0], 0.5f);
  EXPECT_FLOAT_EQ(progress[1], 1.0f);
}

TEST(Tween, FadeChangesOnlyTheAlpha) {
  TweenManager tweens;
  glm::vec4 colour(0.2f, 0.4f, 0.6f, 1.0f);
  // The getter and setter pass the whole colour. Each write has to take the other channels from
  // the current colour, or it would undo what others changed meanwhile.
  tweens.Fade([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
  colour.r = 0.9f;  // another writer owns the colour channels
  Step(tweens, 0.5f);
  EXPECT_FLOAT_EQ(colour.a, 0.5f);
  EXPECT_FLOAT_EQ(colour.r, 0.9f);
  EXPECT_FLOAT_EQ(colour.b, 0.6f);
}

// ---- inside a scene: clocks, loops and targets ----

TEST(TweenInScene, UnscaledTweensIgnoreThePausedWorld) {
  engine::Scene scene;
  Box scaled, unscaled;
  auto& tweens = scene.Tweens();
  tweens.To<float>(scaled.Get(), scaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.To<float>(unscaled.Get(), unscaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
  // With the world stopped, only the tween that ignores the time scale moves.
  scene.GetTime().SetTimeScale(0.0f);
  scene.Frame(0.25f);
  EXPECT_FLOAT_EQ(scaled.value, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.value, 0.25f);
  scene.GetTime().SetTimeScale(2.0f);
  // At double speed the scaled tween gains 0.25 * 2 = 0.5 in this frame, while the unscaled one
  // gains 0.25 and also stands at 0.5.
  scene.Frame(0.25f);
  EXPECT_FLOAT_EQ(scaled.value, 0.5f);
  EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
}

TEST(TweenInScene, EachTweenMovesInItsOwnLoop) {
  engine::Scene scene;
  Box normal, late, fixed, manual;
  auto& tweens = scene.Tweens();
  std::vector<std::string> order;
  // Made before the normal tween on purpose: the loop, not the order of creation, decides which
  // moves first.
  tweens.To<float>(late.Get(), late.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateLoop::Late).OnUpdate([&] {
    order.push_back("late");
  });
  tweens.To<float>(normal.Get(), normal.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    order.push_back("normal");
  });
  tweens.To<float>(fixed.Get(), fixed.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateLoop::Fixed);
  tweens.To<float>(manual.Get(), manual.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateLoop::Manual);
  // The 0.01 s beyond the two fixed steps does not move the fixed tween, which therefore stands at
  // 0.04 and not 0.05.
  scene.Frame(0.05f);  // two fixed steps of 0.02 s
  EXPECT_EQ(order, (std::vector<std::string>{"normal", "late"}));
  EXPECT_FLOAT_EQ(normal.value, 0.05f);
  EXPECT_FLOAT_EQ(late.value, 0.05f);
  EXPECT_NEAR(fixed.value, 0.04f, 1e-6f);
  EXPECT_FLOAT_EQ(manual.value, 0.0f);
  // Manual tweens stand still in Frame and move only through this call.
  tweens.ManualUpdate(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(manual.value, 0.5f);
}

TEST(TweenInScene, ADestroyedOrReusedTargetStopsItsTweensQuietly) {
  engine::Scene scene;
  auto& tweens = scene.Tweens();
  engine::GameObject& doomed = scene.CreateObject("doomed");
  engine::GameObject& reused = scene.CreateObject("reused");
  bool completed = false, killed = false;
  TweenHandle move = tweens.Move(doomed.GetTransform(), {10.0f, 0.0f, 0.0f}, 1.0f)
                         .OnComplete([&] { completed = true; })
                         .OnKill([&] { killed = true; });
  TweenHandle scale = tweens.Scale(reused.GetTransform(), 3.0f, 1.0f);
  scene.Frame(0.25f);
  scene.Destroy(doomed);
  // The object stays alive here, so being alive is not enough: a tween must also notice that its
  // target has been handed out again since it began.
  reused.BumpReuse();  // handed out again to a new owner
  scene.Frame(0.25f);
  // Takes the time to 1.5 s, past the end of both tweens, so one that had survived would have
  // reached its end value by now.
  scene.Frame(1.0f);
  EXPECT_FALSE(move.IsActive());
  // Losing the target counts as a kill, not as a completion, so code waiting for the arrival is
  // not told it happened.
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(scale.IsActive());
  const glm::vec3 reusedScale = reused.GetTransform().LocalScale();
  EXPECT_LT(reusedScale.x, 3.0f);  // the old owner's tween no longer writes to it
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST(TweenInScene, ASequencePlaysOnPastANestedTweenWhoseObjectIsGone) {
  engine::Scene scene;
  auto& tweens = scene.Tweens();
  engine::GameObject& unit = scene.CreateObject("unit");
  Box after;
  bool done = false;
  // The move takes 0 to 0.5 s and the second tween 0.5 to 0.75 s. The lost move keeps its place in
  // time, so the sequence still completes at 0.75 s.
  tweens.CreateSequence()
      .Append(tweens.Move(unit.GetTransform(), {4.0f, 0.0f, 0.0f}, 0.5f))
      .Append(tweens.To<float>(after.Get(), after.Set(), 1.0f, 0.25f))
      .OnComplete([&] { done = true; });
  scene.Frame(0.25f);
  scene.Destroy(unit);
  scene.Frame(0.25f);  // the move would write to the destroyed object now
  scene.Frame(0.25f);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(after.value, 1.0f);
}

TEST(TweenInScene, KillByTransformStopsItsTweens) {
  engine::Scene scene;
  engine::GameObject& a = scene.CreateObject("a");
  engine::GameObject& b = scene.CreateObject("b");
  auto& tweens = scene.Tweens();
  tweens.Move(a.GetTransform(), {1.0f, 0.0f, 0.0f}, 1.0f);
  tweens.PunchScale(a.GetTransform(), glm::vec3(0.5f), 1.0f);
  tweens.Move(b.GetTransform(), {1.0f, 0.0f, 0.0f}, 1.0f);
  // Tweens made through the transform helpers get the transform as their target without a call to
  // SetTarget, so both the move and the punch are found.
  EXPECT_EQ(tweens.Kill(a.GetTransform()), 2);
  EXPECT_EQ(tweens.Kill(a), 0);  // the object is not its transform
  scene.Frame(0.5f);
  // Killed before the first frame, so neither tween wrote anything.
  EXPECT_EQ(a.GetTransform().Position(), glm::vec3(0.0f));
  EXPECT_GT(b.GetTransform().Position().x, 0.0f);
}

// ---- transform motions ----

TEST(TransformTweens, MoveInWorldOrLocalSpace) {
  engine::Scene scene;
  engine::GameObject& parent = scene.CreateObject("parent");
  engine::GameObject& child = scene.CreateObject("child", &parent);
  // The offset parent makes the two spaces differ: the same end point is world (0, 2, 0) for Move,
  // but (10, 2, 0) in the world for LocalMove.
  parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  engine::GameObject& other = scene.CreateObject("other", &parent);
  auto& tweens = scene.Tweens();
  tweens.Move(child.GetTransform(), {0.0f, 2.0f, 0.0f}, 1.0f);
  tweens.LocalMove(other.GetTransform(), {0.0f, 2.0f, 0.0f}, 1.0f);
  // Four frames of 0.3 s give 1.2 s, past the 1 s duration.
  scene.Frame(0.3f);
  scene.Frame(0.3f);
  scene.Frame(0.3f);
  scene.Frame(0.3f);
  EXPECT_NEAR(glm::length(child.GetTransform().Position() - glm::vec3(0.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(other.GetTransform().Position() - glm::vec3(10.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
}

// Turns the forward axis +z by the rotation and measures its angle in the xz plane: 0 for +z, 90
// for +x. A half turn may come out as 180 or -180, so callers compare its absolute value.
float YawDegrees(const glm::quat& q) {
  const glm::vec3 forward = q * glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::degrees(std::atan2(forward.x, forward.z));
}

TEST(TransformTweens, RotationsBeyondAFullTurn) {
  TweenManager tweens;
  engine::Scene scene;
  engine::GameObject& spun = scene.CreateObject("spun");
  engine::GameObject& fast = scene.CreateObject("fast");
  engine::GameObject& beyond = scene.CreateObject("beyond");
  engine::GameObject& world = scene.CreateObject("world");
  // A full turn about the object's own axis comes back where it was, passing through 180°.
  tweens.LocalRotate(spun.GetTransform(), {0.0f, -360.0f, 0.0f}, 1.0f, engine::RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear);
  // By the shortest way 360° is no turn at all.
  tweens.LocalRotate(fast.GetTransform(), {0.0f, 360.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  // Keeps both turns instead of the shortest way: after a quarter of the time it has done 720 / 4
  // = 180 degrees.
  tweens.LocalRotate(beyond.GetTransform(), {0.0f, 720.0f, 0.0f}, 1.0f, engine::RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  // Tilted by 90 degrees first, so that the object's own y axis no longer matches the world's and
  // the two modes would give different results.
  world.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  const glm::quat worldStart = world.GetTransform().Rotation();
  tweens.Rotate(world.GetTransform(), {0.0f, 90.0f, 0.0f}, 1.0f, engine::RotateMode::WorldAxisAdd).SetEase(Ease::Linear);

  Step(tweens, 0.25f);
  EXPECT_NEAR(YawDegrees(spun.GetTransform().LocalRotation()), -90.0f, 1e-2f);
  EXPECT_NEAR(std::fabs(YawDegrees(beyond.GetTransform().LocalRotation())), 180.0f, 1e-2f);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::fabs(glm::dot(fast.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);
  Step(tweens, 0.25f);
  EXPECT_NEAR(std::fabs(YawDegrees(spun.GetTransform().LocalRotation())), 180.0f, 1e-2f);
  Step(tweens, 0.5f);
  EXPECT_NEAR(std::fabs(glm::dot(spun.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);
  // The turn is multiplied on the left because it is about the world's axis; on the right it would
  // be about the object's own.
  const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * worldStart;
  EXPECT_NEAR(std::fabs(glm::dot(world.GetTransform().Rotation(), expected)), 1.0f, 1e-4f);
}

TEST(TransformTweens, PunchVibratesBackToRest) {
  TweenManager tweens;
  engine::Scene scene;
  engine::GameObject& springy = scene.CreateObject("springy");
  engine::GameObject& stiff = scene.CreateObject("stiff");
  springy.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  // The last argument is the elasticity: at 1 the punch swings through rest to the other side, at
  // 0, as for the scale below, it stays on one side.
  tweens.PunchPosition(springy.GetTransform(), {0.0f, 1.0f, 0.0f}, 1.0f, 4, 1.0f).SetEase(Ease::Linear);
  tweens.PunchScale(stiff.GetTransform(), glm::vec3(0.5f), 1.0f, 4, 0.0f).SetEase(Ease::Linear);
  // The scale minimum starts far above any expected value, so the first sample replaces it. The
  // other two start at 0, the resting height.
  float highest = 0.0f, lowest = 0.0f, smallestScale = 10.0f;
  for (int i = 0; i < 100; ++i) {
    Step(tweens, 0.01f);
    highest = std::max(highest, springy.GetTransform().LocalPosition().y);
    lowest = std::min(lowest, springy.GetTransform().LocalPosition().y);
    smallestScale = std::min(smallestScale, stiff.GetTransform().LocalScale().x);
  }
  EXPECT_GT(highest, 0.7f);
  EXPECT_LT(lowest, -0.3f);            // elastic: swings back past rest
  EXPECT_GE(smallestScale, 1.0f - 1e-5f);  // no elasticity: never below rest
  // The rest position is x = 1 and not the origin, so this also shows that the punch is added to
  // where the object stood.
  EXPECT_NEAR(glm::length(springy.GetTransform().LocalPosition() - glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(stiff.GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

TEST(TransformTweens, ShakeStaysWithinItsStrengthAndEndsAtRest) {
  TweenManager tweens;
  engine::Scene scene;
  engine::GameObject& o = scene.CreateObject("o");
  o.GetTransform().SetLocalPosition({5.0f, 5.0f, 5.0f});
  tweens.ShakePosition(o.GetTransform(), 1.0f, {0.5f, 0.0f, 0.5f}, 20);
  // Guards against passing with a shake that does nothing, as the limits below would hold for an
  // object standing still.
  bool moved = false;
  for (int i = 0; i < 50; ++i) {
    Step(tweens, 0.02f);
    const glm::vec3 offset = o.GetTransform().LocalPosition() - glm::vec3(5.0f);
    moved = moved || glm::length(offset) > 0.05f;
    // The strength limits each axis separately, here to 0.5 on either side of the start.
    EXPECT_LE(std::fabs(offset.x), 0.5f + 1e-4f);
    EXPECT_FLOAT_EQ(offset.y, 0.0f);  // no strength on y
  }
  EXPECT_TRUE(moved);
  EXPECT_NEAR(glm::length(o.GetTransform().LocalPosition() - glm::vec3(5.0f)), 0.0f, 1e-4f);
}

TEST(TransformTweens, JumpHopsAndLandsOnTheEnd) {
  TweenManager tweens;
  engine::Scene scene;
  engine::GameObject& o = scene.CreateObject("o");
  // Two hops of height 2 share the second, 0.5 s each, while x runs evenly to 4. At 0.25 s x is
  // therefore 4 * 0.25 = 1.
  tweens.Jump(o.GetTransform(), {4.0f, 0.0f, 0.0f}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
  Step(tweens, 0.25f);  // top of the first hop
  EXPECT_NEAR(o.GetTransform().Position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(o.GetTransform().Position().y, 2.0f, 1e-4f);
  Step(tweens, 0.25f);  // between the hops, on the ground
  EXPECT_NEAR(o.GetTransform().Position().y, 0.0f, 1e-4f);
  Step(tweens, 0.5f);
  EXPECT_NEAR(glm::length(o.GetTransform().Position() - glm::vec3(4.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
}

}  // namespace

namespace {

// A component with a property, as the UI's groups and images have.
class Glow : public engine::Component {
 public:
  float alpha = 1.0f;
};

TEST(TweenInScene, PropertyAndMaterialTweensFollowTheirOwnersLife) {
  engine::Scene scene;
  auto& tweens = scene.Tweens();
  engine::GameObject& o = scene.CreateObject("glowing");
  Glow& glow = o.AddComponent<Glow>();
  // The getter and setter receive the component from the manager, so they hold no reference that
  // could outlive it.
  TweenHandle fade = tweens.Property(
      glow, [](const Glow& g) { return g.alpha; }, [](Glow& g, float a) { g.alpha = a; }, 0.0f, 1.0f);
  fade.SetEase(Ease::Linear);
  auto material = std::make_shared<engine::Material>("zone");
  material->SetColor("_RadColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  TweenHandle colour = tweens.MaterialColor(material, "_RadColor", glm::vec4(1.0f), 1.0f).SetEase(Ease::Linear);
  // The material was not given this value before, and the tween starts from 0: a quarter of the
  // way to 2 is 0.5.
  TweenHandle radius = tweens.MaterialFloat(material, "_RadSize", 2.0f, 1.0f).SetEase(Ease::Linear);
  scene.Frame(0.25f);
  EXPECT_FLOAT_EQ(glow.alpha, 0.75f);
  EXPECT_FLOAT_EQ(material->GetColor("_RadColor").r, 0.25f);
  EXPECT_FLOAT_EQ(material->GetFloat("_RadSize"), 0.5f);
  // The material itself is the target, so one call stops both the colour and the radius tween. The
  // fade belongs to the component and runs on.
  EXPECT_EQ(tweens.Kill(material.get()), 1 + 1);

  TweenHandle late = tweens.MaterialFade(material, "_RadColor", 0.0f, 1.0f);
  // Works only if a tween does not itself own the material; otherwise it would keep it alive and
  // go on writing to it.
  material.reset();  // nobody owns it any more
  // Only the component is destroyed, not its object, and that alone has to stop the fade.
  scene.Destroy(glow);
  scene.Frame(0.25f);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(late.IsActive());
  EXPECT_FALSE(colour.IsActive());
  EXPECT_FALSE(radius.IsActive());
}

}  // namespace

/*
 * Checks timelines built from tweens, gaps and callbacks. Append, Join, Insert and their relatives
 * give each item a place in time, and the manager then moves the sequence as one tween that drives
 * its nested ones. Tests advance the time with Step and read the boxes the tweens write to. Linear
 * easing keeps the expected values equal to the share of time passed. A sequence has to be built
 * before it first moves, since later additions are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TweenManager.h"
#include "TweenTestSupport.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SequenceHandle;
using engine::TweenHandle;
using engine::TweenManager;
using engine::UpdateLoop;

using tween_test::Box;
using tween_test::Step;

TweenHandle Linear(TweenManager& tweens, Box& box, float to, float duration) {
  return tweens.To<float>(box.Get(), box.Set(), to, duration).SetEase(Ease::Linear);
}

TEST(Sequence, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
  TweenManager tweens;
  Box a, b, c;
  std::vector<std::string> log;
  SequenceHandle s = tweens.CreateSequence();
  s.Append(Linear(tweens, a, 1.0f, 1.0f))       // a: 0..1 s
      .Join(Linear(tweens, b, 2.0f, 0.5f))      // b: 0..0.5 s
      .AppendInterval(0.5f)                     // gap to 1.5 s
      .AppendCallback([&] { log.push_back("gap over"); })
      .Append(Linear(tweens, a, 3.0f, 1.0f))    // a again, from where it ended: 1.5..2.5 s
      .Insert(0.25f, Linear(tweens, c, 1.0f, 0.5f))  // c: 0.25..0.75 s
      .InsertCallback(2.0f, [&] { log.push_back("at 2"); })
      .OnComplete([&] { log.push_back("done"); });
  EXPECT_EQ(tweens.Count(), 1u);  // the nested tweens belong to the sequence

  // At 0.5 s c is 0.25 s into its 0.5 s, hence 0.5, and b has just ended.
  Step(tweens, 0.5f);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_FLOAT_EQ(b.value, 2.0f);
  EXPECT_FLOAT_EQ(c.value, 0.5f);
  Step(tweens, 1.0f);  // 1.5 s: the callback at the end of the gap runs
  EXPECT_FLOAT_EQ(a.value, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"gap over"}));
  Step(tweens, 0.5f);
  EXPECT_FLOAT_EQ(a.value, 2.0f);  // the second move started from 1, not from 0
  // Goes from 2.0 s far past the end at 2.5 s; a stops at its end value and OnComplete runs once.
  Step(tweens, 5.0f);
  EXPECT_FLOAT_EQ(a.value, 3.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"gap over", "at 2", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, ALargeStepRunsEveryCallbackOnceInOrder) {
  TweenManager tweens;
  Box a;
  std::vector<int> order;
  SequenceHandle s = tweens.CreateSequence();
  // The prepended gap shifts everything by 0.25 s: callback 0 at 0.25, the tween from 0.25 to
  // 0.75, callbacks 1 and 2 both at 0.75, callback 3 at 1.0. At equal times the order of appending
  // decides.
  s.AppendCallback([&] { order.push_back(0); })
      .Append(Linear(tweens, a, 1.0f, 0.5f).OnComplete([&] { order.push_back(1); }))
      .AppendCallback([&] { order.push_back(2); })
      .PrependInterval(0.25f)
      .AppendInterval(0.25f)
      .AppendCallback([&] { order.push_back(3); });
  Step(tweens, 5.0f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(a.value, 1.0f);
}

TEST(Sequence, LoopsRestartOrRunBack) {
  {
    TweenManager tweens;
    Box a;
    int callbacks = 0;
    SequenceHandle s = tweens.CreateSequence();
    s.Append(Linear(tweens, a, 1.0f, 1.0f)).AppendCallback([&] { ++callbacks; }).SetLoops(3, LoopType::Restart);
    Step(tweens, 0.5f, 3);  // 1.5 s: second run, half way
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_EQ(callbacks, 1);
    // Reaches 3.5 s, past the three runs of 1 s, so the callback has run once per loop.
    Step(tweens, 0.5f, 4);
    EXPECT_FLOAT_EQ(a.value, 1.0f);
    EXPECT_EQ(callbacks, 3);
    EXPECT_FALSE(s.IsActive());
  }
  {
    TweenManager tweens;
    Box a, b;
    SequenceHandle s = tweens.CreateSequence();
    s.Append(Linear(tweens, a, 1.0f, 1.0f)).Append(Linear(tweens, b, 1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    // The timeline is 2 s long, so 2.5 s is 0.5 s into the way back, at position 1.5: a is still
    // at its end and b is half way.
    Step(tweens, 0.5f, 5);  // 2.5 s: on the way back, half through b
    EXPECT_FLOAT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    Step(tweens, 0.5f, 3);
    EXPECT_FLOAT_EQ(a.value, 0.0f);
    EXPECT_FLOAT_EQ(b.value, 0.0f);
  }
}

TEST(Sequence, RestartPlaysTheWholeTimelineAgain) {
  TweenManager tweens;
  Box a;
  int atStart = 0, atEnd = 0;
  SequenceHandle s = tweens.CreateSequence();
  // Auto-kill is off because a completed sequence would otherwise be gone before Restart.
  s.AppendCallback([&] { ++atStart; })
      .Append(Linear(tweens, a, 1.0f, 1.0f))
      .AppendCallback([&] { ++atEnd; })
      .SetAutoKill(false);
  Step(tweens, 2.0f);
  EXPECT_EQ(atStart, 1);
  EXPECT_EQ(atEnd, 1);
  // Rewinds the nested tween at once, before any step.
  s.Restart();
  EXPECT_FLOAT_EQ(a.value, 0.0f);
  Step(tweens, 0.5f);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  Step(tweens, 1.0f);
  EXPECT_EQ(atStart, 2);
  EXPECT_EQ(atEnd, 2);
}

TEST(Sequence, KillingTheSequenceFromANestedCallbackIsSafe) {
  TweenManager tweens;
  Box a, b;
  SequenceHandle s = tweens.CreateSequence();
  bool killed = false;
  // The kill comes at 0.5 s, in the middle of a 2 s step, so the sequence has to stop while it is
  // still walking its own timeline.
  s.Append(Linear(tweens, a, 1.0f, 0.5f).OnComplete([&] { s.Kill(); }))
      .Append(Linear(tweens, b, 1.0f, 0.5f))
      .OnKill([&] { killed = true; });
  Step(tweens, 2.0f);
  EXPECT_TRUE(killed);
  EXPECT_FLOAT_EQ(a.value, 1.0f);
  EXPECT_FLOAT_EQ(b.value, 0.0f);  // the rest of the timeline never ran
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST(Sequence, RefusesWhatCannotJoin) {
  TweenManager tweens;
  Box a, b;
  TweenHandle nested = Linear(tweens, a, 1.0f, 1.0f);
  SequenceHandle first = tweens.CreateSequence();
  SequenceHandle second = tweens.CreateSequence();
  first.Append(nested);
  // The refused append leaves the tween with the first sequence, which alone moves it.
  second.Append(nested);  // already in another sequence
  TweenHandle running = Linear(tweens, b, 1.0f, 1.0f);
  Step(tweens, 0.5f);
  // The refused tween keeps running on its own, at 0.5 after half of its second.
  second.Append(running);  // already started (and so has the sequence)
  EXPECT_TRUE(running.IsActive());
  EXPECT_FLOAT_EQ(b.value, 0.5f);
  // Has no effect: a still reaches 1 when the first sequence has played its full second.
  nested.Kill();  // nested tweens are controlled through their sequence
  Step(tweens, 0.5f);
  EXPECT_FLOAT_EQ(a.value, 1.0f);
}

}  // namespace

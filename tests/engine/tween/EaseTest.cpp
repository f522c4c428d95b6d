#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::Evaluate;

constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(engine::EaseName(ease)));
    // The flash curves read the first parameter as their count of flashes: one here.
    const float p = ease >= Ease::Flash ? 1.0f : engine::kDefaultOvershoot;
    EXPECT_NEAR(Evaluate(ease, 0.0f, p), 0.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(ease, 1.0f, p), 1.0f, 1e-5f);
    // Progress outside [0, 1] is held at the ends.
    EXPECT_NEAR(Evaluate(ease, -0.5f, p), 0.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(ease, 1.5f, p), 1.0f, 1e-5f);
  }
}

TEST(Ease, SymmetricCurvesPassTheMiddleAtHalf) {
  for (Ease ease : {Ease::Linear, Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                    Ease::InOutQuint, Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce}) {
    SCOPED_TRACE(std::string(engine::EaseName(ease)));
    EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-4f);
  }
  EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
  EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
}

TEST(Ease, OvershootAmplitudeAndPeriodShapeTheCurves) {
  auto peak = [](Ease ease, float overshoot, float period) {
    float best = 0.0f;
    for (int i = 0; i <= 1000; ++i) best = std::max(best, Evaluate(ease, static_cast<float>(i) / 1000.0f, overshoot, period));
    return best;
  };
  // Out-back passes the end by more as the overshoot grows, and not at all without one.
  EXPECT_NEAR(peak(Ease::OutBack, 0.0f, 0.0f), 1.0f, 1e-4f);
  EXPECT_GT(peak(Ease::OutBack, 1.70158f, 0.0f), 1.09f);
  EXPECT_GT(peak(Ease::OutBack, 8.0f, 0.0f), peak(Ease::OutBack, 2.0f, 0.0f));
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  // Elastic: a larger amplitude swings further; a different period changes where it is.
  EXPECT_GT(peak(Ease::OutElastic, 2.0f, 0.3f), peak(Ease::OutElastic, 1.0f, 0.3f));
  EXPECT_NE(Evaluate(Ease::OutElastic, 0.3f, 1.0f, 0.3f), Evaluate(Ease::OutElastic, 0.3f, 1.0f, 0.6f));
}

TEST(Ease, FlashCountDecidesWhereItEnds) {
  // Odd counts end on the end value, even counts back on the start; in between it flashes.
  EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f, 3.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f, 2.0f), 0.0f, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.5f, 2.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3.0f, 3.0f), 1.0f, 1e-4f);
  // A fade pulls the later flashes toward the final value.
  EXPECT_LT(Evaluate(Ease::Flash, 0.5f, 2.0f, 1.0f), Evaluate(Ease::Flash, 0.5f, 2.0f, 0.0f));
}

TEST(Ease, NamesReadBackCaseInsensitively) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(engine::EaseFromName(engine::EaseName(ease)), ease);
  }
  EXPECT_EQ(engine::EaseFromName("outback"), Ease::OutBack);
  EXPECT_EQ(engine::EaseFromName("INOUTSINE"), Ease::InOutSine);
  EXPECT_FALSE(engine::EaseFromName("OutBackk").has_value());
  EXPECT_FALSE(engine::EaseFromName("").has_value());
}

}  // namespace

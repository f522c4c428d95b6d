/*
 * Turns authored settings into numbers: Evaluate gives one icon's value, Max the upper end that
 * MaxDuration adds up.
 */
#include "game/ui/MotionData.h"

#include <algorithm>
#include <cmath>

namespace {
// Curves are authored over [0, 1]; the emitter's clock runs for ever, so they repeat.
float Wrap(float t) {
  // Floor rounds down, so -0.25 wraps to 0.75. An infinite or NaN time gives NaN here and is read
  // as 0.
  const float f = t - std::floor(t);
  return std::isfinite(f) ? f : 0.0f;
}
float CurveMax(const engine::ParticleCurve& curve) {
  // A curve without keys counts as 1, the neutral factor for curveScale.
  if (curve.keys.empty()) return 1.0f;
  float best = curve.keys.front().value;
  for (const auto& key : curve.keys) best = std::max(best, key.value);
  return best;
}
}  // namespace

float RangedValue::Evaluate(float t, float blend) const {
  switch (mode) {
    case Mode::Constant: return min;
    case Mode::TwoConstants: return min + (max - min) * blend;
    case Mode::Curve: return curveMax.Evaluate(Wrap(t)) * curveScale;
    case Mode::TwoCurves: {
      const float a = curveMin.Evaluate(Wrap(t));
      const float b = curveMax.Evaluate(Wrap(t));
      // Both curves are read at the same wrapped time: ends 2 and 4 with blend 0.25 and curveScale
      // 10 give 25.
      return (a + (b - a) * blend) * curveScale;
    }
  }
  return min;
}

float RangedValue::Max() const {
  switch (mode) {
    case Mode::Constant: return min;
    case Mode::TwoConstants: return std::max(min, max);
    case Mode::Curve: return CurveMax(curveMax) * curveScale;
    case Mode::TwoCurves: return std::max(CurveMax(curveMin), CurveMax(curveMax)) * curveScale;
  }
  return min;
}

float MotionData::MaxDuration() const {
  // The fling and its pause run one after the other, so both count.
  const float burst =
      burstSettings.burst ? burstSettings.duration.Max() + burstSettings.endDelay.Max() : 0.0f;
  return burst + generalSettings.duration.Max();
}

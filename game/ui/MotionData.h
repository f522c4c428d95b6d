#pragma once
// The authored look of one kind of icon flight: where the icons start around the start point, an
// optional burst (each icon flung outward, then a pause), and the travel to the target, with size
// curves for both phases. Read-only once authored; emitters share it.
#include <utility>

#include "engine/Random.h"
#include "engine/particles/ParticleRecipe.h"
#include "engine/tween/Ease.h"

// A setting drawn afresh for every icon: a constant, a random value between two constants, a curve,
// or a random value between two curves, read at the emitter's clock.
struct RangedValue {
  enum class Mode { Constant, TwoConstants, Curve, TwoCurves };
  Mode mode = Mode::Constant;
  float min = 0.0f;  ///< the constant, or the lower constant
  float max = 0.0f;
  float curveScale = 1.0f;  ///< multiplies the curves
  engine::ParticleCurve curveMin;
  engine::ParticleCurve curveMax;

  static RangedValue Constant(float value) { return {Mode::Constant, value, value, 1.0f, {}, {}}; }
  static RangedValue Between(float low, float high) { return {Mode::TwoConstants, low, high, 1.0f, {}, {}}; }

  /// The value at time `t` (seconds; curves wrap over [0, 1)) with `blend` in [0, 1) choosing
  /// between the two ends.
  float Evaluate(float t, float blend) const;
  /// Evaluate with a fresh blend from `random`.
  float Evaluate(float t, engine::Random& random) const { return Evaluate(t, random.Value()); }
  /// The largest value it can give (for MaxDuration).
  float Max() const;
};

struct BurstSettings {
  bool burst = true;
  /// Offsets of the fling, in canvas units, each drawn from (min, max).
  std::pair<float, float> dragRangeVertical{50.0f, 120.0f};
  std::pair<float, float> dragRangeHorizontal{-120.0f, 120.0f};
  RangedValue duration = RangedValue::Between(0.5f, 0.6f);
  RangedValue endDelay = RangedValue::Between(0.25f, 0.3f);
  engine::Ease ease = engine::Ease::OutBack;
  float overshoot = 1.7f;
  /// Scale over the fling's elapsed fraction (empty: 1).
  engine::ParticleCurve sizeOverDuration;
};

struct GeneralSettings {
  /// Side of the icon in canvas units.
  RangedValue startSize = RangedValue::Between(50.0f, 75.0f);
  RangedValue duration = RangedValue::Between(0.5f, 0.6f);
  engine::Ease ease = engine::Ease::InBack;
  RangedValue overshootMinMax = RangedValue::Between(1.0f, 1.0f);
  /// Scale over the eased travel (empty: 1).
  engine::ParticleCurve sizeOverDuration;
};

struct MotionData {
  /// Distance of each icon from the start point, in canvas units.
  RangedValue startRange = RangedValue::Between(50.0f, 100.0f);
  BurstSettings burstSettings;
  GeneralSettings generalSettings;

  /// Longest time an icon can take from its spawn to its arrival, in seconds.
  float MaxDuration() const;
};

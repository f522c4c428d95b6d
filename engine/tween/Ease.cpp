/*
 * Computes eased progress and translates between curves and their names. Evaluate clamps the
 * progress, then picks a formula by curve; the bounce and flash helpers rely on that clamp. The
 * elastic and bounce families each come from one base curve by mirroring and scaling. The two
 * extra parameters change meaning with the family, and many curves ignore them. Names live in a
 * table indexed by the enum's value, so the two must keep the same order.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas, each shifted so that t is measured from its lowest point; the added constant is
// the height of that point. Neighbours meet at 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 =
// 1 and the second 0.25 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The elastic curves: a sine of `period` whose amplitude decays (or grows) exponentially.
float InElastic(float t, float amplitude, float period) {
  // The ends are returned exactly, since the decaying sine does not in general reach 0 at t = 0.
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  float shift;
  // asin below needs an argument of at most 1, so smaller amplitudes are raised to 1. A quarter
  // period is what the other branch gives for amplitude 1.
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    shift = period / 4.0f;
  } else {
    // This phase makes the curve arrive at 1: at the end the sine equals 1 / amplitude, which the
    // amplitude cancels.
    shift = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
  }
  t -= 1.0f;
  return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * (2.0f * kPi) / period));
}

// Flashes: the value jumps back and forth between start (0) and end (1) `count` times, each leg
// shaped by `shape` (0 linear, 1 accelerating, 2 decelerating, 3 both); `fade` pulls the legs
// toward the final value as the run goes on.
float Flash(float t, float countValue, float fade, int shape) {
  // Rounded to whole flashes, at least one. The default overshoot of 1.70158 gives 2, so a flash
  // without an explicit count ends at 0.
  const int count = std::max(1, static_cast<int>(std::lround(countValue)));
  const float scaled = t * static_cast<float>(count);
  // At t = 1 the product equals the count, one past the last leg. With 3 flashes the minimum keeps
  // leg 2, and s becomes 1.
  const int leg = std::min(count - 1, static_cast<int>(scaled));
  float s = scaled - static_cast<float>(leg);
  switch (shape) {
    case 1: s = s * s; break;
    case 2: s = 1.0f - (1.0f - s) * (1.0f - s); break;
    case 3: s = s < 0.5f ? 2.0f * s * s : 1.0f - 2.0f * (1.0f - s) * (1.0f - s); break;
    default: break;
  }
  // Even legs rise from 0 to 1, odd ones fall back.
  const float raw = leg % 2 == 0 ? s : 1.0f - s;
  const float final = count % 2 == 1 ? 1.0f : 0.0f;
  // The distance to the final value shrinks as t grows. With 2 flashes and a fade of 1, the peak
  // at t = 0.5 has raw 1, final 0 and keep 0.5, so it reaches only 0.5.
  const float keep = 1.0f - std::clamp(fade, 0.0f, 1.0f) * t;
  return final + (raw - final) * keep;
}

// Must list the names in the enumerators' order: EaseFromName casts an index to Ease and EaseName
// does the reverse.
constexpr std::array<std::string_view, 35> kNames = {
    "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic", "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce", "InOutBounce", "Flash",       "InFlash",   "OutFlash",   "InOutFlash",
};

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
  // Also keeps the square roots of the circular curves from getting a negative argument.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
    // The exponential curves are pinned at their ends: 2^-10 would otherwise leave a visible step.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f || t >= 1.0f) return t;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic: return InElastic(t, overshoot, period > 0.0f ? period : 0.3f);
    // The in curve turned around: progress is reversed and the result subtracted from 1.
    case Ease::OutElastic: return 1.0f - InElastic(1.0f - t, overshoot, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic: {
      const float p = period > 0.0f ? period : 0.45f;
      // Each half plays a full curve at double speed and half height, meeting at 0.5.
      return t < 0.5f ? InElastic(2.0f * t, overshoot, p) / 2.0f
                      : 0.5f + (1.0f - InElastic(2.0f - 2.0f * t, overshoot, p)) / 2.0f;
    }
    // Dips below 0 before rising: with the default overshoot, t = 0.5 gives about -0.088.
    case Ease::InBack: return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
    }
    case Ease::InOutBack: {
      const float s = overshoot * 1.525f;
      // u runs from 0 to 2; the second half shifts it to v, from -1 to 0. Both halves give 0.5
      // where they meet, whatever the overshoot.
      const float u = 2.0f * t;
      if (u < 1.0f) return u * u * ((s + 1.0f) * u - s) / 2.0f;
      const float v = u - 2.0f;
      return (v * v * ((s + 1.0f) * v + s) + 2.0f) / 2.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::Flash: return Flash(t, overshoot, period, 0);
    case Ease::InFlash: return Flash(t, overshoot, period, 1);
    case Ease::OutFlash: return Flash(t, overshoot, period, 2);
    case Ease::InOutFlash: return Flash(t, overshoot, period, 3);
  }
  // Reached only by a value that is no enumerator; it is treated as linear.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const std::string_view candidate = kNames[i];
    // Comparing lengths first means a mere prefix never matches, and an empty name finds nothing.
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (std::size_t c = 0; c < name.size() && same; ++c)
      same = std::tolower(static_cast<unsigned char>(name[c])) == std::tolower(static_cast<unsigned char>(candidate[c]));
    if (same) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  // A value outside the table is named Linear, in line with how Evaluate treats it.
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

}  // namespace engine

#pragma once
// Easing curves by their usual names. Every curve maps a progress in [0, 1] to an eased progress
// that starts at 0 and ends at 1 (the back and elastic curves leave [0, 1] on the way; the flash
// curves end at 0 after an even number of flashes).
#include <string_view>
#include <optional>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

/// Overshoot of the back curves when none is given (about 10 % past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;

/// The eased value of progress `t` (clamped to [0, 1]).
/// `overshootOrAmplitude`: how far the back curves overshoot, or the amplitude of the elastic curves
/// (values below 1 count as 1); for the flash curves, the number of flashes (at least 1).
/// `period`: the period of the elastic curves (0 picks the usual 0.3, or 0.45 for InOutElastic);
/// for the flash curves, in [0, 1], how much the flashes fade toward the final value over the run.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

/// "OutBack" -> Ease::OutBack (case-insensitive), for ease names in authored data.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine

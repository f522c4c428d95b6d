/*
 * Startup fixes both ends once the delay has passed, and Apply then writes a point on the line
 * between them at each step. A start value, relative end or speed must therefore be set before the
 * tween starts.
 */
#pragma once
// The tween of one value between two ends, read and written through a getter and a setter.
// Whole numbers are interpolated as real numbers and rounded to the nearest on every write.
#include <cmath>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/tween/RelativeTween.h"

namespace engine {

namespace tween_detail {
inline float Distance(float a, float b) { return std::fabs(b - a); }
// Converts before subtracting, so ends far apart cannot overflow int.
inline float Distance(int a, int b) { return std::fabs(static_cast<float>(b) - static_cast<float>(a)); }
template <glm::length_t N>
float Distance(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  return glm::length(b - a);
}
}  // namespace tween_detail

template <class T>
class ValueTween final : public RelativeTween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter getter, Setter setter, T end, float durationOrSpeed)
      : getter_(std::move(getter)), setter_(std::move(setter)), endArgument_(end) {
    duration = durationOrSpeed;
  }

  void SetFrom(T value) { from_ = value; }
  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  void Startup() override {
    if (from_) {
      start_ = *from_;
      // Shows the given start at once, before the first Apply.
      if (setter_) setter_(start_);
    } else {
      start_ = getter_ ? getter_() : T{};
    }
    // With a start of 2 and an argument of 3, a relative tween ends at 5, an absolute one at 3.
    end_ = relative_ ? start_ + endArgument_ : endArgument_;
    if (speedBased) {
      const float speed = duration;
      // Needs both ends, so it comes last: a distance of 10 at speed 5 lasts 2 seconds. A speed of
      // zero or less gives a duration of 0.
      duration = speed > 0.0f ? tween_detail::Distance(start_, end_) / speed : 0.0f;
    }
  }

  bool SetFromValue(const void* value, int typeTag) override {
    if constexpr (!std::is_same_v<T, float> && !std::is_same_v<T, int>) {
      // A single number starts every component there ("scale from 0").
      if (typeTag == tween_detail::kTypeTag<float>) {
        from_ = T(*static_cast<const float*>(value));
        return true;
      }
    }
    // The tag is the only check on what the untyped pointer refers to, so a mismatch must return
    // before the cast. An int tween refuses a float start.
    if (typeTag != tween_detail::kTypeTag<T>) return false;
    from_ = *static_cast<const T*>(value);
    return true;
  }

  void Apply(float eased, float, int loop) override {
    if (!setter_) return;
    float at = eased;
    // Shifts each run by whole lengths: from 0 to 10, loop 2 at eased 0.5 gives 2.5 and writes 25.
    if (loopType == LoopType::Incremental) at += static_cast<float>(loop);
    if constexpr (std::is_same_v<T, int>) {
      const float v = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * at;
      setter_(static_cast<int>(std::lround(v)));
    } else {
      setter_(start_ + (end_ - start_) * at);
    }
  }

 private:
  Getter getter_;
  Setter setter_;
  T endArgument_;
  std::optional<T> from_;
  T start_{};
  T end_{};
};

}  // namespace engine

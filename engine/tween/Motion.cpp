/*
 * Turns eased progress into values for motions that vibrate, hop or spin. Startup reads the getter
 * once and fixes what the run needs; Apply then works out a whole value from that start and hands
 * it to the setter, so skipped or repeated frames leave no error behind. Startup has to come
 * before Apply, and as nothing is read back in between, another writer to the same value is
 * overwritten by the next Apply. An empty getter counts as a zero or identity start.
 */
#include "engine/tween/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Random.h"
#include "engine/Transform.h"

namespace engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

// ---- punch ----

PunchTween::PunchTween(Vec3Getter getter, Vec3Setter setter, glm::vec3 punch, float durationSeconds, int vibrato,
                       float elasticity)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      punch_(punch),
      vibrato_(std::max(1, vibrato)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {
  duration = durationSeconds;
}

glm::vec3 PunchTween::Offset(glm::vec3 punch, float t, int vibrato, float elasticity) {
  t = std::clamp(t, 0.0f, 1.0f);
  // `vibrato` whole swings under a linearly fading envelope: out toward the punch, back past rest.
  float wave = std::sin(2.0f * kPi * static_cast<float>(std::max(1, vibrato)) * t);
  // Only the half swings behind the rest point are scaled. With vibrato 2 and elasticity 0.5, t =
  // 0.125 gives +0.875 of the punch, and t = 0.375 gives -1 * 0.5 * 0.625 = -0.3125 of it.
  if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
  return punch * ((1.0f - t) * wave);
}

void PunchTween::Startup() { rest_ = getter_ ? getter_() : glm::vec3(0.0f); }

void PunchTween::Apply(float eased, float, int) {
  if (setter_) setter_(rest_ + Offset(punch_, eased, vibrato_, elasticity_));
}

// ---- shake ----

ShakeTween::ShakeTween(Vec3Getter getter, Vec3Setter setter, float durationSeconds, glm::vec3 strength, int vibrato,
                       float randomness, bool fadeOut, std::uint64_t seed)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut),
      seed_(seed) {
  duration = durationSeconds;
  // The jolt points are evenly spaced in progress, so linear progress passes them at an even pace.
  ease = Ease::Linear;
}

void ShakeTween::Startup() {
  rest_ = getter_ ? getter_() : glm::vec3(0.0f);
  Random random(seed_);
  // Ten jolts a second for 0.5 s make 5 points. At least two are kept, so that one real jolt
  // remains beside the closing zero.
  const int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato_) * duration)));
  points_.assign(static_cast<std::size_t>(count), glm::vec3(0.0f));
  auto randomUnit = [&] {
    for (int tries = 0; tries < 16; ++tries) {
      const glm::vec3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
      const float len = glm::length(v);
      // Points outside the unit ball are thrown away, since keeping the corners of the cube would
      // favour diagonals; very short vectors would divide badly.
      if (len > 1e-3f && len <= 1.0f) return v / len;
    }
    return glm::vec3(1.0f, 0.0f, 0.0f);
  };
  glm::vec3 direction = randomUnit();
  // Stops one short of the end: the last point keeps the zero from assign, which brings the value
  // back to rest.
  for (int i = 0; i + 1 < count; ++i) {
    if (i > 0) {
      // Mostly back the other way, turned by up to `randomness` about an axis across the direction.
      glm::vec3 axis = glm::cross(direction, randomUnit());
      if (glm::length(axis) < 1e-3f) axis = glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f));
      // Reached when the direction itself lies along y, so x is across it.
      if (glm::length(axis) < 1e-3f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
      const float turn = glm::radians(random.Range(-randomness_, randomness_));
      direction = glm::normalize(glm::angleAxis(turn, glm::normalize(axis)) * -direction);
    }
    // With 5 points the jolts are scaled by 1, 0.8, 0.6 and 0.4.
    const float fade = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
    points_[static_cast<std::size_t>(i)] = direction * strength_ * fade;
  }
}

void ShakeTween::Apply(float eased, float, int) {
  if (!setter_ || points_.empty()) return;
  const float at = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(points_.size());
  // With 5 points, progress 0.5 gives at = 2.5: halfway from points_[1] to points_[2]. At progress
  // 1 the index would be 5, so it is held at 4 and f becomes 1.
  const std::size_t segment = std::min(points_.size() - 1, static_cast<std::size_t>(at));
  const glm::vec3 from = segment == 0 ? glm::vec3(0.0f) : points_[segment - 1];
  const float f = std::clamp(at - static_cast<float>(segment), 0.0f, 1.0f);
  setter_(rest_ + from + (points_[segment] - from) * f);
}

// ---- jump ----

JumpTween::JumpTween(Vec3Getter getter, Vec3Setter setter, glm::vec3 end, float height, int count,
                     float durationSeconds)
    : getter_(std::move(getter)), setter_(std::move(setter)), endArgument_(end), height_(height), count_(std::max(1, count)) {
  duration = durationSeconds;
}

void JumpTween::Startup() {
  start_ = getter_ ? getter_() : glm::vec3(0.0f);
  end_ = relative_ ? start_ + endArgument_ : endArgument_;
}

void JumpTween::Apply(float eased, float, int) {
  if (!setter_) return;
  // Progress is not clamped here, so an overshooting ease carries the value past the end; only the
  // hop count below is clamped.
  glm::vec3 p = start_ + (end_ - start_) * eased;
  const float hops = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(count_);
  const float f = hops >= static_cast<float>(count_) ? 0.0f : hops - std::floor(hops);
  // The parabola 4f(1 - f) is 0 at both ends of a hop and 1 in the middle. With two hops, progress
  // 0.25 gives f = 0.5 and the full height.
  p.y += height_ * 4.0f * f * (1.0f - f);
  setter_(p);
}

// ---- rotate ----

RotateTween::RotateTween(QuatGetter getter, QuatSetter setter, glm::vec3 eulerDegrees, float durationSeconds,
                         RotateMode mode)
    : getter_(std::move(getter)), setter_(std::move(setter)), angles_(eulerDegrees), mode_(mode) {
  duration = durationSeconds;
}

void RotateTween::Startup() {
  startRotation_ = getter_ ? getter_() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  startAngles_ = Transform::QuatToEuler(startRotation_);
  endAngles_ = relative_ ? startAngles_ + angles_ : angles_;
  // A relative turn is multiplied on the right, so it is applied in the start rotation's own
  // frame.
  endRotation_ = relative_ ? startRotation_ * Transform::EulerToQuat(angles_) : Transform::EulerToQuat(angles_);
}

void RotateTween::Apply(float eased, float, int) {
  if (!setter_) return;
  switch (mode_) {
    case RotateMode::Fast: setter_(glm::normalize(glm::slerp(startRotation_, endRotation_, eased))); break;
    case RotateMode::FastBeyond360:
      // Blending angles instead of quaternions keeps whole turns: from 0 to 720 degrees, progress
      // 0.25 is at 180.
      setter_(Transform::EulerToQuat(startAngles_ + (endAngles_ - startAngles_) * eased));
      break;
    // The angles are scaled before they become a quaternion, which keeps turns beyond 360 degrees.
    // The added turn stands on the left here and on the right below; that order alone decides
    // whose axes it uses.
    case RotateMode::WorldAxisAdd: setter_(glm::normalize(Transform::EulerToQuat(angles_ * eased) * startRotation_)); break;
    case RotateMode::LocalAxisAdd: setter_(glm::normalize(startRotation_ * Transform::EulerToQuat(angles_ * eased))); break;
  }
}

}  // namespace engine

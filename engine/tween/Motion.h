#pragma once
// Tweens of a 3-vector that are not a straight line between two values: a punch (a push that
// vibrates back to rest), a shake (random jolts), a jump (hops along a line) and a rotation
// (with the ways a rotation can be read: shortest path, full turns, or added about axes).
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/RelativeTween.h"

namespace engine {

using Vec3Getter = std::function<glm::vec3()>;
using Vec3Setter = std::function<void(glm::vec3)>;

/// Pushes the value by `punch` and lets it vibrate back to where it was: `vibrato` swings over the
/// run, each swing back past the rest point `elasticity` (0..1) as far as the push.
class PunchTween final : public Tween {
 public:
  PunchTween(Vec3Getter getter, Vec3Setter setter, glm::vec3 punch, float duration, int vibrato, float elasticity);
  /// The offset from the rest value at progress `t` (0 at both ends).
  static glm::vec3 Offset(glm::vec3 punch, float t, int vibrato, float elasticity);

 protected:
  void Startup() override;
  void Apply(float eased, float progress, int loop) override;

 private:
  Vec3Getter getter_;
  Vec3Setter setter_;
  glm::vec3 punch_;
  int vibrato_;
  float elasticity_;
  glm::vec3 rest_{0.0f};
};

/// Jolts the value about where it was, up to `strength` on each axis, `vibrato` times a second;
/// each jolt turns at most `randomness` degrees away from the reverse of the last; with fade-out the
/// jolts shrink to nothing by the end. It always ends where it began.
class ShakeTween final : public Tween {
 public:
  ShakeTween(Vec3Getter getter, Vec3Setter setter, float duration, glm::vec3 strength, int vibrato, float randomness,
             bool fadeOut, std::uint64_t seed);

 protected:
  void Startup() override;
  void Apply(float eased, float progress, int loop) override;

 private:
  Vec3Getter getter_;
  Vec3Setter setter_;
  glm::vec3 strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  std::uint64_t seed_;
  glm::vec3 rest_{0.0f};
  std::vector<glm::vec3> points_;  // offsets at evenly spaced times; the last is zero
};

/// Moves the value to `end` in `count` hops of `height` along +y; lands exactly on `end`.
class JumpTween final : public RelativeTween {
 public:
  JumpTween(Vec3Getter getter, Vec3Setter setter, glm::vec3 end, float height, int count, float duration);

 protected:
  void Startup() override;
  void Apply(float eased, float progress, int loop) override;

 private:
  Vec3Getter getter_;
  Vec3Setter setter_;
  glm::vec3 endArgument_;
  float height_;
  int count_;
  glm::vec3 start_{0.0f};
  glm::vec3 end_{0.0f};
};

/// How a rotation tween reads its Euler angles (degrees).
enum class RotateMode {
  Fast,           ///< to the end rotation by the shortest way (a turn of 370° is a turn of 10°)
  FastBeyond360,  ///< to the end angles themselves, turning fully as many times as they say
  WorldAxisAdd,   ///< adds the angles about the world axes to the start rotation, full turns included
  LocalAxisAdd,   ///< adds the angles about the object's own axes, full turns included
};

/// With Fast and FastBeyond360 a relative rotation's angles become an offset from the start angles.
class RotateTween final : public RelativeTween {
 public:
  using QuatGetter = std::function<glm::quat()>;
  using QuatSetter = std::function<void(glm::quat)>;
  RotateTween(QuatGetter getter, QuatSetter setter, glm::vec3 eulerDegrees, float duration, RotateMode mode);

 protected:
  void Startup() override;
  void Apply(float eased, float progress, int loop) override;

 private:
  QuatGetter getter_;
  QuatSetter setter_;
  glm::vec3 angles_;
  RotateMode mode_;
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat endRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 startAngles_{0.0f};
  glm::vec3 endAngles_{0.0f};
};

}  // namespace engine

#pragma once
// Creates and advances every tween of the scene. The scene advances each update loop once per
// frame (fixed-loop tweens once per fixed step); manual tweens move only through ManualUpdate.
//
//   tweens.Move(transform, {0, 1, 0}, 0.25f).SetEase(Ease::OutBack).OnComplete([h = unit.GetHandle()] {
//     if (auto* u = h.Get()) u->Land();
//   });
//
// Callbacks may create, kill or complete any tween, their own included: a tween created during
// an update is first advanced in the next update of its loop, and a killed one is skipped at once
// and removed when the update is over. Tweens of transforms keep a handle to the transform's
// object and stop quietly (OnKill, no OnComplete) once it is destroyed or handed out again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Motion.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Material;
class Transform;

class TweenManager {
 public:
  /// `seed` drives the shakes (cosmetic only).
  explicit TweenManager(std::uint64_t seed = 0x7A11E5ULL);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Advances every tween of `loop` by the scaled or unscaled delta each tween asks for.
  void Update(UpdateLoop loop, float scaledDelta, float unscaledDelta);
  /// Advances the tweens of the manual loop.
  void ManualUpdate(float scaledDelta, float unscaledDelta) { Update(UpdateLoop::Manual, scaledDelta, unscaledDelta); }

  /// Kills every tween; with `complete` each first jumps to its end.
  void KillAll(bool complete = false);
  /// Kills the tweens of `target` (not the tweens nested in sequences); returns how many.
  int Kill(TweenTarget target, bool complete = false);
  /// Jumps the tweens of `target` to their end; returns how many.
  int Complete(TweenTarget target);
  bool IsTweening(TweenTarget target) const;
  /// Tweens alive and not nested in a sequence.
  std::size_t Count() const;

  /// The ease of tweens created from now on (sequences always start linear).
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
  Ease DefaultEase() const { return defaultEase_; }

  // ---- values ----

  /// Tweens what `getter` reads to `end` through `setter` (float, int, vec2, vec3 or vec4).
  template <class T>
  TweenHandle To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                 T end, float duration) {
    return Add(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
  }
  /// Tweens a value from `from` to `to`, handing each new value to `onValue`.
  template <class T>
  TweenHandle Value(T from, T to, float duration, std::type_identity_t<std::function<void(T)>> onValue) {
    auto tween = std::make_shared<ValueTween<T>>(nullptr, std::move(onValue), to, duration);
    tween->SetFrom(from);
    return Add(tween);
  }
  /// A colour (rgba) to `end`.
  TweenHandle Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end,
                    float duration) {
    return To<glm::vec4>(std::move(getter), std::move(setter), end, duration);
  }
  /// The alpha of a colour to `alpha`, the other channels left as they are at each step.
  TweenHandle Fade(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, float alpha,
                   float duration);
  TweenHandle Punch(Vec3Getter getter, Vec3Setter setter, glm::vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
  TweenHandle Shake(Vec3Getter getter, Vec3Setter setter, float duration, glm::vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
  /// Runs `callback` after `delay` seconds (a tween of that length, so it can be killed, and its
  /// ElapsedPercentage read from OnUpdate).
  TweenHandle DelayedCall(float delay, Tween::Callback callback, bool unscaled = false);
  SequenceHandle CreateSequence();

  /// Tweens a property of an engine object (a component or a game object), reached through a handle
  /// at every step: `get(object)` reads it, `set(object, value)` writes it. The object is the target,
  /// and the tween stops quietly once it is destroyed.
  template <class O, class T, class Get, class Set>
  TweenHandle Property(O& object, Get get, Set set, T end, float duration) {
    static_assert(std::is_base_of_v<Object, O>, "a property tween needs an engine object; use To otherwise");
    const Handle<O> handle(&object);
    TweenTarget target(object);
    return To<T>(
               [handle, get]() -> T {
                 O* o = handle.Get();
                 return o ? static_cast<T>(get(*o)) : T{};
               },
               [handle, set, target](T v) {
                 if (O* o = handle.Get(); o && target.Alive()) set(*o, v);
               },
               end, duration)
        .SetTarget(target);
  }

  // ---- materials: the target is the material; a material nobody owns any more is left alone ----

  TweenHandle MaterialColor(const std::shared_ptr<Material>& material, std::string property, glm::vec4 to,
                            float duration);
  TweenHandle MaterialFloat(const std::shared_ptr<Material>& material, std::string property, float to, float duration);
  /// The alpha of a colour property.
  TweenHandle MaterialFade(const std::shared_ptr<Material>& material, std::string property, float alpha,
                           float duration);

  // ---- transforms: the target is the transform; positions and rotations in world space unless Local ----

  TweenHandle Move(Transform& transform, glm::vec3 to, float duration);
  TweenHandle LocalMove(Transform& transform, glm::vec3 to, float duration);
  TweenHandle Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
  TweenHandle LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                          RotateMode mode = RotateMode::Fast);
  /// Local scale.
  TweenHandle Scale(Transform& transform, glm::vec3 to, float duration);
  TweenHandle Scale(Transform& transform, float to, float duration) { return Scale(transform, glm::vec3(to), duration); }
  /// Punches the local position, local Euler angles (degrees) or local scale.
  TweenHandle PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
  TweenHandle PunchRotation(Transform& transform, glm::vec3 punchDegrees, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
  TweenHandle PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
  /// Shakes the local position, local Euler angles (degrees) or local scale.
  TweenHandle ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
  TweenHandle ShakeRotation(Transform& transform, float duration, glm::vec3 strengthDegrees, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
  TweenHandle ShakeScale(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
  /// Hops `count` times of `height` (world units, up) to `to`.
  TweenHandle Jump(Transform& transform, glm::vec3 to, float height, int count, float duration);
  TweenHandle LocalJump(Transform& transform, glm::vec3 to, float height, int count, float duration);

 private:
  TweenHandle Add(std::shared_ptr<Tween> tween);
  template <class F>
  void ForTarget(const TweenTarget& target, F&& f);
  void Compact();

  std::vector<std::shared_ptr<Tween>> tweens_;
  Random random_;
  Ease defaultEase_ = Ease::OutQuad;
  int depth_ = 0;  // nesting of updates and kills; tweens are removed only at depth 0
};

}  // namespace engine

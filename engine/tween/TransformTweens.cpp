// The transform tweens of the manager. Each reads and writes the transform through a handle to
// its game object, never a pointer kept across frames, so a destroyed object is never touched.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Gives null for an object already marked destroyed as well as for one that is gone. The pointer
// is meant for the call at hand; callers look it up again each time.
Transform* Live(const Handle<GameObject>& owner) {
  GameObject* o = owner.Get();
  return o && !o->IsDestroyed() ? &o->GetTransform() : nullptr;
}

// A getter and a setter of one transform property through the owner's handle.
template <class T, class Get, class Set>
std::pair<std::function<T()>, std::function<void(T)>> Accessors(Transform& transform, Get get, Set set) {
  // Both lambdas hold their own copy of the handle, so they may outlive the transform reference
  // passed in.
  const Handle<GameObject> owner(&transform.Owner());
  return {[owner, get]() -> T {
            const Transform* t = Live(owner);
            // With the object gone the getter falls back to T{}; the setter makes the same check
            // and drops the write, so the fallback does not reach a transform.
            return t ? get(*t) : T{};
          },
          [owner, set](T v) {
            if (Transform* t = Live(owner)) set(*t, v);
          }};
}

// Used where the target is given in the space of Position(), by Move and Jump; the punch and shake
// tweens go through the local position instead.
auto PositionAccess(Transform& t) {
  return Accessors<glm::vec3>(
      t, [](const Transform& x) { return x.Position(); }, [](Transform& x, glm::vec3 v) { x.SetPosition(v); });
}
auto LocalPositionAccess(Transform& t) {
  return Accessors<glm::vec3>(
      t, [](const Transform& x) { return x.LocalPosition(); }, [](Transform& x, glm::vec3 v) { x.SetLocalPosition(v); });
}
auto LocalScaleAccess(Transform& t) {
  return Accessors<glm::vec3>(
      t, [](const Transform& x) { return x.LocalScale(); }, [](Transform& x, glm::vec3 v) { x.SetLocalScale(v); });
}
// Punch and shake work on 3-vectors, so for rotations they are given Euler angles here rather than
// the quaternions RotateTween uses.
auto LocalEulerAccess(Transform& t) {
  return Accessors<glm::vec3>(
      t, [](const Transform& x) { return x.LocalEulerAngles(); },
      [](Transform& x, glm::vec3 v) { x.SetLocalEulerAngles(v); });
}
// Both branches return the same pair of std::function types although their lambdas differ, which
// the deduced return type requires.
auto RotationAccess(Transform& t, bool local) {
  if (local)
    return Accessors<glm::quat>(
        t, [](const Transform& x) { return x.LocalRotation(); },
        [](Transform& x, glm::quat q) { x.SetLocalRotation(q); });
  return Accessors<glm::quat>(
      t, [](const Transform& x) { return x.Rotation(); }, [](Transform& x, glm::quat q) { x.SetRotation(q); });
}

}  // namespace

// The target ties the tween to the object's life: once Alive turns false, Advance kills the tween
// without calling OnComplete.
TweenHandle TweenManager::Move(Transform& transform, glm::vec3 to, float duration) {
  auto [get, set] = PositionAccess(transform);
  return To<glm::vec3>(std::move(get), std::move(set), to, duration).SetTarget(transform);
}

TweenHandle TweenManager::LocalMove(Transform& transform, glm::vec3 to, float duration) {
  auto [get, set] = LocalPositionAccess(transform);
  return To<glm::vec3>(std::move(get), std::move(set), to, duration).SetTarget(transform);
}

// RotateTween is built directly because it needs its own blending for each mode; `mode` also
// decides whether eulerDegrees is an end rotation or an amount to add.
TweenHandle TweenManager::Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
  auto [get, set] = RotationAccess(transform, false);
  return Add(std::make_shared<RotateTween>(std::move(get), std::move(set), eulerDegrees, duration, mode))
      .SetTarget(transform);
}

// The start is the local rotation here, so WorldAxisAdd turns about the axes that rotation is
// expressed in, those of the parent.
TweenHandle TweenManager::LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
  auto [get, set] = RotationAccess(transform, true);
  return Add(std::make_shared<RotateTween>(std::move(get), std::move(set), eulerDegrees, duration, mode))
      .SetTarget(transform);
}

TweenHandle TweenManager::Scale(Transform& transform, glm::vec3 to, float duration) {
  auto [get, set] = LocalScaleAccess(transform);
  return To<glm::vec3>(std::move(get), std::move(set), to, duration).SetTarget(transform);
}

// Working on the local position lets a moving parent carry the object along during the punch. The
// rest position is read once at the start, so a second tween on the same local position would
// fight with this one.
TweenHandle TweenManager::PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                                        float elasticity) {
  auto [get, set] = LocalPositionAccess(transform);
  return Punch(std::move(get), std::move(set), punch, duration, vibrato, elasticity).SetTarget(transform);
}

// The punch is in degrees and is added to each Euler angle separately.
TweenHandle TweenManager::PunchRotation(Transform& transform, glm::vec3 punchDegrees, float duration, int vibrato,
                                        float elasticity) {
  auto [get, set] = LocalEulerAccess(transform);
  return Punch(std::move(get), std::move(set), punchDegrees, duration, vibrato, elasticity).SetTarget(transform);
}

// The punch is added to the scale, not multiplied. From scale 1, a punch of 0.2 with vibrato 1
// gives 1 + 0.2 * 0.75 = 1.15 at eased progress 0.25.
TweenHandle TweenManager::PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                                     float elasticity) {
  auto [get, set] = LocalScaleAccess(transform);
  return Punch(std::move(get), std::move(set), punch, duration, vibrato, elasticity).SetTarget(transform);
}

TweenHandle TweenManager::ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato,
                                        float randomness, bool fadeOut) {
  auto [get, set] = LocalPositionAccess(transform);
  return Shake(std::move(get), std::move(set), duration, strength, vibrato, randomness, fadeOut).SetTarget(transform);
}

// Strength is set per Euler angle, so (0, 0, 5) shakes only the z angle, by at most 5 degrees.
TweenHandle TweenManager::ShakeRotation(Transform& transform, float duration, glm::vec3 strengthDegrees, int vibrato,
                                        float randomness, bool fadeOut) {
  auto [get, set] = LocalEulerAccess(transform);
  return Shake(std::move(get), std::move(set), duration, strengthDegrees, vibrato, randomness, fadeOut)
      .SetTarget(transform);
}

// Jolts go both ways from the rest scale, so a strength larger than that scale can take an axis
// below zero.
TweenHandle TweenManager::ShakeScale(Transform& transform, float duration, glm::vec3 strength, int vibrato,
                                     float randomness, bool fadeOut) {
  auto [get, set] = LocalScaleAccess(transform);
  return Shake(std::move(get), std::move(set), duration, strength, vibrato, randomness, fadeOut).SetTarget(transform);
}

// The hop is added to y of the animated value, so here it rises along the y axis of Position(). A
// count below 1 is played as one hop.
TweenHandle TweenManager::Jump(Transform& transform, glm::vec3 to, float height, int count, float duration) {
  auto [get, set] = PositionAccess(transform);
  return Add(std::make_shared<JumpTween>(std::move(get), std::move(set), to, height, count, duration))
      .SetTarget(transform);
}

// Both the end and the hop are in local coordinates, so under a tilted parent the hop leans with
// it.
TweenHandle TweenManager::LocalJump(Transform& transform, glm::vec3 to, float height, int count, float duration) {
  auto [get, set] = LocalPositionAccess(transform);
  return Add(std::make_shared<JumpTween>(std::move(get), std::move(set), to, height, count, duration))
      .SetTarget(transform);
}

}  // namespace engine

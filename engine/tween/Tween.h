#pragma once
// One animation advanced by the tween manager: timing (delay, duration, loops), easing, the
// update loop and clock it follows, its target and its callbacks. What it animates is decided by
// the subclass (a value between two ends, a punch, a shake, a jump, a sequence of other tweens).
// Game code never holds a Tween: it holds a TweenHandle, which reads as inactive once the tween
// is gone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {

class Component;
class GameObject;
class Sequence;
class Transform;

namespace tween_detail {
/// Tags of the value types a tween can start from (TweenHandle::From).
template <class T> constexpr int kTypeTag = 0;
template <> inline constexpr int kTypeTag<float> = 1;
template <> inline constexpr int kTypeTag<int> = 2;
template <> inline constexpr int kTypeTag<glm::vec2> = 3;
template <> inline constexpr int kTypeTag<glm::vec3> = 4;
template <> inline constexpr int kTypeTag<glm::vec4> = 5;
}  // namespace tween_detail

/// Which phase of the frame advances a tween (see Scene for the frame order). Manual tweens move
/// only when TweenManager::ManualUpdate is called.
enum class UpdateLoop { Normal, Late, Fixed, Manual };

/// What a tween does after each run: start over, run back (each way is one loop), or start
/// over from where the last run ended (values only).
enum class LoopType { Restart, Yoyo, Incremental };

/// What a tween is about, for Kill(target). Any object or pointer can be a target; an engine object
/// (game object, component, or a transform through its game object) also makes the tween stop
/// quietly once that object is destroyed or handed out again.
class TweenTarget {
 public:
  TweenTarget() = default;
  TweenTarget(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): no target
  template <class T>
  TweenTarget(T* pointer) : key_(pointer) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_base_of_v<Object, T>) {
      life_ = Handle<Object>(const_cast<std::remove_const_t<T>*>(pointer));
      kind_ = std::is_base_of_v<GameObject, T>  ? Kind::GameObject
              : std::is_base_of_v<Component, T> ? Kind::Component
                                                : Kind::Object;
    }
    if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>) BindTransform(pointer);
  }
  template <class T>
    requires(!std::is_pointer_v<T>)
  TweenTarget(const T& object) : TweenTarget(&object) {}  // NOLINT(google-explicit-constructor)
  template <class T>
  TweenTarget(const Handle<T>& handle) : TweenTarget(handle.Get()) {}  // NOLINT(google-explicit-constructor)
  /// A shared resource (a material): alive while anyone still owns it.
  template <class T>
  TweenTarget(const std::shared_ptr<T>& shared)  // NOLINT(google-explicit-constructor)
      : key_(shared.get()), shared_(std::shared_ptr<const void>(shared)), kind_(shared ? Kind::Shared : Kind::None) {}

  const void* Key() const { return key_; }
  /// False once the engine object behind the target is destroyed; always true for other targets.
  bool Alive() const;

 private:
  // What the life handle refers to, known when the target is made, so that checking it each
  // step needs no dynamic cast.
  enum class Kind : std::uint8_t { None, GameObject, Component, Object, Shared };
  void BindTransform(const Transform* transform);
  const void* key_ = nullptr;
  Handle<Object> life_;
  std::weak_ptr<const void> shared_;
  Kind kind_ = Kind::None;
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings (used until the tween starts; changing them later has undefined timing).
  float delay = 0.0f;
  float duration = 0.0f;
  int loops = 1;  ///< -1 loops forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  float period = 0.0f;
  std::function<float(float)> curve;  ///< replaces `ease` when set (an authored curve over [0, 1])
  UpdateLoop updateLoop = UpdateLoop::Normal;
  bool unscaled = false;  ///< follows real time instead of the game's time scale
  bool autoKill = true;   ///< removed when complete; otherwise stays, complete, until killed
  bool speedBased = false;  ///< `duration` was a speed in units per second, turned into a duration at start
  float timeScale = 1.0f;
  TweenTarget target;

  Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

  bool IsKilled() const { return killed_; }
  bool IsStarted() const { return started_; }
  bool IsComplete() const { return complete_; }
  bool IsPlaying() const { return !killed_ && !complete_ && !paused_; }
  bool IsNested() const { return parent_ != nullptr; }
  /// Seconds of the current loop (or of all loops) since the delay ended.
  float Elapsed(bool includeLoops = true) const;
  /// Elapsed as a fraction of the duration of the loop (or of all loops), in [0, 1].
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const { return completedLoops_; }
  /// Duration of one loop, or of all loops (infinity when looping forever).
  float TotalDuration() const;

  /// Advances by `delta` seconds of this tween's clock (before its own time scale).
  void Advance(float delta);
  /// Stops it where it is; OnKill runs once. Nested tweens are controlled by their sequence.
  void Kill();
  /// Jumps to the end (running the callbacks of the end); does nothing when it loops forever.
  void Complete();
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  /// Back to the start values and the start of the delay, playing.
  void Restart();

  /// Makes the end an offset from the start; false when this kind of tween has no such end.
  virtual bool MakeRelative(bool relative) {
    (void)relative;
    return false;
  }
  /// Sets the start value; false when this kind of tween or the type does not match.
  virtual bool SetFromValue(const void* value, int typeTag) {
    (void)value;
    (void)typeTag;
    return false;
  }

 protected:
  Tween() = default;
  /// Reads the start values from the target; runs once, when the delay has passed.
  virtual void Startup() {}
  /// Shows the tween at eased progress `eased` of loop `loop`; `progress` is the same point before
  /// easing (already reversed on the way back of a yoyo).
  virtual void Apply(float eased, float progress, int loop) = 0;
  /// Whether what the tween writes to still exists.
  virtual bool Alive() const { return target.Alive(); }
  /// Called by Restart before the tween is shown at its start again.
  virtual void Rewind() {}

 private:
  friend class Sequence;
  friend class TweenManager;
  /// Starts the tween if needed (OnStart). False when it was killed from OnStart.
  bool EnsureStarted();
  /// Moves to `elapsed` seconds after the delay, running the callbacks crossed on the way.
  void GotoElapsed(float elapsed);
  /// A nested tween at `local` seconds from its place in its sequence (its delay included).
  void GotoNested(float local);
  void FinishIfDone();
  /// Killed, or inside a sequence that was killed.
  bool Stopped() const { return killed_ || (parent_ && parent_->killed_); }
  template <class F>
  bool Fire(const F& callback);

  Tween* parent_ = nullptr;
  float delayElapsed_ = 0.0f;
  float elapsed_ = 0.0f;
  int completedLoops_ = 0;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool paused_ = false;
};

/// Shared fluent controls of TweenHandle and SequenceHandle. Every call on a handle whose tween is
/// gone does nothing, so a stored handle can always be killed safely.
template <class Self>
class TweenControls {
 public:
  Self& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
  /// An authored curve from [0, 1] to eased progress instead of a named ease.
  Self& SetEase(std::function<float(float)> curve);
  Self& SetDelay(float seconds);
  /// `loops` runs (-1: forever); a yoyo's way back counts as a loop.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// The loop that advances it, and whether it ignores the game's time scale.
  Self& SetUpdate(UpdateLoop loop, bool unscaled = false);
  Self& SetUnscaled(bool unscaled = true);
  Self& SetTarget(TweenTarget target);
  Self& SetAutoKill(bool autoKill);
  /// The duration given at creation becomes a speed in units per second (value tweens only).
  Self& SetSpeedBased(bool speedBased = true);
  Self& SetTimeScale(float scale);
  Self& OnStart(Tween::Callback callback);
  Self& OnUpdate(Tween::Callback callback);
  Self& OnStepComplete(Tween::Callback callback);
  Self& OnComplete(Tween::Callback callback);
  Self& OnKill(Tween::Callback callback);

  /// True until the tween is killed (or completes with auto-kill).
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;
  /// `complete` first jumps to the end, running OnComplete.
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  void Restart();

  /// The tween itself while it is alive, else nullptr (for the engine's own use).
  Tween* Get() const;

 protected:
  TweenControls() = default;
  explicit TweenControls(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}
  std::weak_ptr<Tween> tween_;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

/// A tween handed back by the manager; store it to kill or query the tween later.
class TweenHandle : public TweenControls<TweenHandle> {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : TweenControls(std::move(tween)) {}

  /// Start value instead of the current one (value tweens of the matching type; the target is
  /// set to it when the tween starts).
  TweenHandle& From(float value);
  TweenHandle& From(int value);
  TweenHandle& From(const glm::vec2& value);
  TweenHandle& From(const glm::vec3& value);
  TweenHandle& From(const glm::vec4& value);
  /// The end value is an offset from the start value.
  TweenHandle& SetRelative(bool relative = true);

  void Reset() { tween_.reset(); }

 private:
  friend class SequenceHandle;
};



}  // namespace engine

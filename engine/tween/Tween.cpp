/*
 * Runs the life of a tween, from its delay through its loops to its completion and death. Advance
 * spends the delay, starts the tween and hands the time to GotoElapsed, which turns it into a loop
 * and a progress, calls Apply and then fires the callbacks. A tween inside a sequence skips
 * Advance and is placed by GotoNested. Callbacks may stop the tween at many points, so the steps
 * check for that before going on. The handles at the end hold weak references and do nothing once
 * their tween is killed.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/Sequence.h"

namespace engine {

void TweenTarget::BindTransform(const Transform* transform) {
  if (!transform) return;
  life_ = Handle<Object>(&transform->Owner());
  // The kind is kept beside the handle because Alive relies on it to cast the Object back to its
  // real type.
  kind_ = Kind::GameObject;
}

bool TweenTarget::Alive() const {
  if (kind_ == Kind::None) return true;
  if (kind_ == Kind::Shared) return !shared_.expired();
  Object* object = life_.Get();
  if (!object) return false;
  // Destruction is deferred to the end of the frame; a destroyed object is already gone for tweens.
  switch (kind_) {
    case Kind::GameObject: return !static_cast<const GameObject*>(object)->IsDestroyed();
    case Kind::Component: return !static_cast<const Component*>(object)->IsDestroyed();
    default: return true;
  }
}

float Tween::TotalDuration() const {
  // Infinity leaves the clamp in GotoElapsed without an upper limit. The delay is not part of the
  // total.
  if (loops < 0) return std::numeric_limits<float>::infinity();
  return duration * static_cast<float>(std::max(loops, 1));
}

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops) return elapsed_;
  // Without this a finished tween would read 0: three loops of 2 s give 6 - 3 * 2. While running,
  // 5 s elapsed with two loops done gives 1.
  if (complete_) return duration;
  return elapsed_ - static_cast<float>(completedLoops_) * duration;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
  if (complete_) return 1.0f;
  // An endless tween has no whole to measure against, so it reports the current loop even when
  // loops are asked for.
  const float whole = includeLoops && loops >= 0 ? TotalDuration() : duration;
  if (whole <= 0.0f) return started_ ? 1.0f : 0.0f;
  return std::clamp(Elapsed(includeLoops && loops >= 0) / whole, 0.0f, 1.0f);
}

// Callbacks are copied before the call: a callback may replace itself (or kill its tween)
// while it runs, which would otherwise destroy the closure that is executing.
template <class F>
bool Tween::Fire(const F& callback) {
  if (callback) {
    const F copy = callback;
    copy();
  }
  // False tells the caller that the tween was stopped and nothing more may be done in this step.
  return !Stopped();
}

bool Tween::EnsureStarted() {
  if (started_) return !Stopped();
  // Set before Startup and the callback, so an onStart that calls Complete does not start the
  // tween twice.
  started_ = true;
  Startup();
  return Fire(onStart);
}

void Tween::Advance(float delta) {
  if (killed_ || paused_ || complete_ || parent_) return;
  if (!Alive()) {
    Kill();  // its object is gone: stop without touching it and without OnComplete
    return;
  }
  // Scaled before the delay is counted, so the time scale stretches the delay as well.
  delta *= timeScale;
  if (delayElapsed_ < delay) {
    delayElapsed_ += delta;
    if (delayElapsed_ < delay) return;
    // Time beyond the delay is played at once: with a delay of 0.5, 0.4 spent and a step of 0.25,
    // the tween moves on by 0.15.
    delta = delayElapsed_ - delay;
    delayElapsed_ = delay;
  }
  if (!EnsureStarted()) return;
  GotoElapsed(elapsed_ + delta);
  FinishIfDone();
}

void Tween::GotoElapsed(float elapsed) {
  const float total = TotalDuration();
  // Taken before elapsed_ is overwritten; only forward moves report finished loops.
  const bool forward = elapsed >= elapsed_;
  elapsed = std::clamp(elapsed, 0.0f, total);
  elapsed_ = elapsed;

  int loop = 0;
  float progress = 1.0f;
  bool done = false;
  if (duration <= 0.0f) {
    // Nothing to play: it lands on its end at once.
    done = loops >= 0;
    loop = done ? std::max(loops, 1) - 1 : 0;
  } else if (loops >= 0 && elapsed >= total) {
    done = true;
    // Dividing would give one loop too many with progress 0, showing the start value. Three loops
    // end on loop 2 with progress 1; a Yoyo of two loops ends on loop 1, back at its start.
    loop = std::max(loops, 1) - 1;
  } else {
    loop = static_cast<int>(elapsed / duration);
    progress = (elapsed - static_cast<float>(loop) * duration) / duration;
  }
  // Mirrored before easing, so the way back retraces the same curve. With a duration of 2, elapsed
  // 3.5 is loop 1 at 0.75, which Yoyo shows as 0.25.
  const float shown = loopType == LoopType::Yoyo && loop % 2 == 1 ? 1.0f - progress : progress;
  const float eased = curve ? curve(shown) : Evaluate(ease, shown, overshoot, period);
  Apply(eased, shown, loop);
  if (Stopped() || !Fire(onUpdate)) return;

  const int reached = done ? std::max(loops, 1) : loop;  // loop ends passed so far
  if (forward) {
    // One call for each loop end passed: a step from 0.5 to 2.5 with a duration of 1 fires it
    // twice.
    while (completedLoops_ < reached) {
      ++completedLoops_;
      if (!Fire(onStepComplete)) return;
    }
  }
  completedLoops_ = reached;
  if (done) {
    if (!complete_) {
      complete_ = true;
      Fire(onComplete);
    }
  } else {
    // Moving back from the end reopens the tween; Seek relies on this to play a child again in the
    // next loop.
    complete_ = false;
  }
}

// `local` counts from the child's place on the timeline, its own delay included. Once started, a
// time before the delay puts it at its start values. It does not call FinishIfDone, since a
// looping sequence still needs its children.
void Tween::GotoNested(float local) {
  if (!started_) {
    if (local < delay) return;
    started_ = true;
    Startup();
    if (!Fire(onStart)) return;
  }
  delayElapsed_ = delay;
  if (!Alive()) return;  // its object is gone: the rest of the sequence plays on
  GotoElapsed(std::clamp(local - delay, 0.0f, TotalDuration()));
}

void Tween::FinishIfDone() {
  if (complete_ && autoKill && !killed_) Kill();
}

void Tween::Kill() {
  if (killed_ || parent_) return;
  // Set before the callback, so an onKill that kills again returns at once.
  killed_ = true;
  if (onKill) {
    const Callback copy = onKill;
    copy();
  }
}

void Tween::Complete() {
  // An endless tween has no end to jump to, so it is refused.
  if (killed_ || parent_ || loops < 0 || complete_) return;
  if (!Alive()) {
    Kill();
    return;
  }
  delayElapsed_ = delay;
  if (!EnsureStarted()) return;
  // Jumping to the end still fires the outstanding loop callbacks and onComplete; the rest of the
  // delay is skipped.
  GotoElapsed(TotalDuration());
  FinishIfDone();
}

void Tween::Restart() {
  if (killed_ || parent_) return;
  if (started_) {
    Rewind();
    if (!killed_) GotoElapsed(0.0f);
  }
  if (killed_) return;
  // Reset after GotoElapsed, which may have marked a tween of zero length complete. started_ stays
  // set, so the delay runs again but the first start value is kept and onStart does not repeat.
  delayElapsed_ = 0.0f;
  elapsed_ = 0.0f;
  completedLoops_ = 0;
  complete_ = false;
  paused_ = false;
}

// ---- handles ----

template <class Self>
Tween* TweenControls<Self>::Get() const {
  auto t = tween_.lock();
  // The lock ends on return, so the raw pointer is good only while someone else owns the tween.
  // Methods that run callbacks lock for themselves instead.
  return t && !t->IsKilled() ? t.get() : nullptr;
}

// On a dead handle the body is skipped and chaining still works. A comma in the body must stand
// inside parentheses, or the preprocessor splits the argument.
#define AGEFORGE_TWEEN_SET(body)    \
  if (Tween* t = Get()) {           \
    body;                           \
  }                                 \
  return self();

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  // The curve is cleared because GotoElapsed prefers it over the named ease.
  AGEFORGE_TWEEN_SET(t->ease = ease; t->overshoot = overshootOrAmplitude; t->period = period; t->curve = nullptr)
}
template <class Self>
Self& TweenControls<Self>::SetEase(std::function<float(float)> curve) {
  AGEFORGE_TWEEN_SET(t->curve = std::move(curve))
}
template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
  AGEFORGE_TWEEN_SET(t->delay = std::max(0.0f, seconds))
}
template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
  // Any negative count is stored as -1 for endless, and 0 becomes one loop.
  AGEFORGE_TWEEN_SET(t->loops = loops < 0 ? -1 : std::max(loops, 1); t->loopType = type)
}
template <class Self>
Self& TweenControls<Self>::SetUpdate(UpdateLoop loop, bool unscaled) {
  AGEFORGE_TWEEN_SET(t->updateLoop = loop; t->unscaled = unscaled)
}
template <class Self>
Self& TweenControls<Self>::SetUnscaled(bool unscaled) {
  AGEFORGE_TWEEN_SET(t->unscaled = unscaled)
}
template <class Self>
Self& TweenControls<Self>::SetTarget(TweenTarget target) {
  AGEFORGE_TWEEN_SET(t->target = target)
}
template <class Self>
Self& TweenControls<Self>::SetAutoKill(bool autoKill) {
  AGEFORGE_TWEEN_SET(t->autoKill = autoKill)
}
template <class Self>
Self& TweenControls<Self>::SetSpeedBased(bool speedBased) {
  AGEFORGE_TWEEN_SET(t->speedBased = speedBased)
}
template <class Self>
Self& TweenControls<Self>::SetTimeScale(float scale) {
  // Time cannot run backward through the scale; 0 holds the tween, its delay included.
  AGEFORGE_TWEEN_SET(t->timeScale = std::max(0.0f, scale))
}
template <class Self>
Self& TweenControls<Self>::OnStart(Tween::Callback callback) {
  AGEFORGE_TWEEN_SET(t->onStart = std::move(callback))
}
template <class Self>
Self& TweenControls<Self>::OnUpdate(Tween::Callback callback) {
  AGEFORGE_TWEEN_SET(t->onUpdate = std::move(callback))
}
template <class Self>
Self& TweenControls<Self>::OnStepComplete(Tween::Callback callback) {
  AGEFORGE_TWEEN_SET(t->onStepComplete = std::move(callback))
}
template <class Self>
Self& TweenControls<Self>::OnComplete(Tween::Callback callback) {
  AGEFORGE_TWEEN_SET(t->onComplete = std::move(callback))
}
template <class Self>
Self& TweenControls<Self>::OnKill(Tween::Callback callback) {
  AGEFORGE_TWEEN_SET(t->onKill = std::move(callback))
}
#undef AGEFORGE_TWEEN_SET

template <class Self>
bool TweenControls<Self>::IsActive() const {
  return Get() != nullptr;
}
template <class Self>
bool TweenControls<Self>::IsPlaying() const {
  const Tween* t = Get();
  return t && t->IsPlaying();
}
template <class Self>
bool TweenControls<Self>::IsComplete() const {
  const Tween* t = Get();
  // A killed tween reads false here, so with auto-kill on, completion is better caught with
  // OnComplete.
  return t && t->IsComplete();
}
template <class Self>
float TweenControls<Self>::Elapsed(bool includeLoops) const {
  const Tween* t = Get();
  return t ? t->Elapsed(includeLoops) : 0.0f;
}
template <class Self>
float TweenControls<Self>::ElapsedPercentage(bool includeLoops) const {
  const Tween* t = Get();
  return t ? t->ElapsedPercentage(includeLoops) : 0.0f;
}
template <class Self>
int TweenControls<Self>::CompletedLoops() const {
  const Tween* t = Get();
  return t ? t->CompletedLoops() : 0;
}
template <class Self>
void TweenControls<Self>::Kill(bool complete) {
  // Held while it runs: its callbacks may drop the last other reference.
  auto t = tween_.lock();
  if (!t || t->IsKilled()) return;
  if (complete) t->Complete();
  // Complete may already have killed it through auto-kill, in which case this does nothing.
  t->Kill();
}
template <class Self>
void TweenControls<Self>::Complete() {
  if (auto t = tween_.lock(); t && !t->IsKilled()) t->Complete();
}
template <class Self>
void TweenControls<Self>::Pause() {
  if (Tween* t = Get()) t->Pause();
}
template <class Self>
void TweenControls<Self>::Play() {
  if (Tween* t = Get()) t->Play();
}
template <class Self>
void TweenControls<Self>::Restart() {
  if (auto t = tween_.lock(); t && !t->IsKilled()) t->Restart();
}

namespace {
template <class T>
void SetFrom(Tween* t, const T& value) {
  // The value travels as an untyped pointer, and the type tag lets the tween check what it points
  // to.
  if (t && !t->IsStarted() && t->SetFromValue(&value, tween_detail::kTypeTag<T>)) return;
  if (t) Log::Warning("tween: a start value was given to a tween that has started or animates another type");
}
}  // namespace

TweenHandle& TweenHandle::From(float value) {
  SetFrom(Get(), value);
  return *this;
}
// From(0) picks this overload and carries the int tag, so a float tween needs From(0.0f).
TweenHandle& TweenHandle::From(int value) {
  SetFrom(Get(), value);
  return *this;
}
TweenHandle& TweenHandle::From(const glm::vec2& value) {
  SetFrom(Get(), value);
  return *this;
}
TweenHandle& TweenHandle::From(const glm::vec3& value) {
  SetFrom(Get(), value);
  return *this;
}
TweenHandle& TweenHandle::From(const glm::vec4& value) {
  SetFrom(Get(), value);
  return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  // The flag counts only before the start, since JumpTween and RotateTween read it in Startup.
  if (Tween* t = Get(); t && !t->MakeRelative(relative))
    Log::Warning("tween: this kind of tween has no relative end");
  return *this;
}

// The member templates are defined only in this source file, so each handle type needs its
// instantiation here to link elsewhere.
template class TweenControls<TweenHandle>;
template class TweenControls<SequenceHandle>;

}  // namespace engine

/*
 * Keeps every tween in one list and steps or ends them from there. The factories append a shared
 * tween and hand back a weak handle to it. Updates, kills and completions walk the list by index,
 * up to the size it had when the walk began, because callbacks may append tweens or begin another
 * walk. Entries are erased only when the outermost walk ends, which keeps indices and raw pointers
 * valid until then.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

TweenManager::TweenManager(std::uint64_t seed) : random_(seed) {}

TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
  // Replaces the ease the tween was built with, so a factory that needs a fixed one must set it
  // after this call, as Shake and DelayedCall do.
  if (!dynamic_cast<Sequence*>(tween.get())) tween->ease = defaultEase_;
  TweenHandle handle{std::weak_ptr<Tween>(tween)};
  tweens_.push_back(std::move(tween));
  return handle;
}

void TweenManager::Update(UpdateLoop loop, float scaledDelta, float unscaledDelta) {
  ++depth_;
  // Only the tweens that exist now: those created by callbacks start in the next update.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Raw pointer: the vector may grow while a callback runs, but nothing is removed before the
    // update ends, so the tween stays alive.
    Tween* t = tweens_[i].get();
    if (t->updateLoop != loop || t->IsKilled() || t->IsNested()) continue;
    t->Advance(t->unscaled ? unscaledDelta : scaledDelta);
  }
  --depth_;
  // A kill made from a callback takes depth_ from 1 to 2 and back to 1, so it erases nothing under
  // this loop.
  if (depth_ == 0) Compact();
}

// Nested tweens are dropped as well, since the loops here skip them and their sequence moves them.
void TweenManager::Compact() {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<Tween>& t) { return t->IsKilled() || t->IsNested(); }),
                tweens_.end());
}

template <class F>
void TweenManager::ForTarget(const TweenTarget& target, F&& f) {
  ++depth_;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    if (!t->IsKilled() && !t->IsNested() && t->target.Key() == target.Key()) f(*t);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void TweenManager::KillAll(bool complete) {
  ++depth_;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    if (t->IsKilled() || t->IsNested()) continue;
    // Complete does nothing to a tween that loops forever, so the Kill after it is still needed.
    if (complete) t->Complete();
    t->Kill();
  }
  --depth_;
  if (depth_ == 0) Compact();
}

int TweenManager::Kill(TweenTarget target, bool complete) {
  if (!target.Key()) return 0;  // a target that is already gone has nothing left to kill
  int killed = 0;
  ForTarget(target, [&](Tween& t) {
    if (complete) t.Complete();
    // Completing may already have killed an auto-kill tween; it is counted either way.
    if (!t.IsKilled()) t.Kill();
    ++killed;
  });
  return killed;
}

int TweenManager::Complete(TweenTarget target) {
  // Tweens without a target also have a null key, so letting null through would complete all of
  // them.
  if (!target.Key()) return 0;
  int completed = 0;
  ForTarget(target, [&](Tween& t) {
    t.Complete();
    ++completed;
  });
  return completed;
}

bool TweenManager::IsTweening(TweenTarget target) const {
  if (!target.Key()) return false;
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
    return !t->IsKilled() && !t->IsNested() && t->target.Key() == target.Key();
  });
}

std::size_t TweenManager::Count() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) {
    return !t->IsKilled() && !t->IsNested();
  }));
}

TweenHandle TweenManager::Fade(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, float alpha,
                               float duration) {
  auto read = [getter] { return getter ? getter().a : 0.0f; };
  // Reads the colour again at each step and replaces only alpha, so changes made meanwhile to the
  // other channels survive. Halfway through a linear fade from 1 to 0, a red (1, 0, 0) is written
  // as (1, 0, 0, 0.5). Without a getter the colour is white and alpha starts from 0.
  auto write = [getter, setter](float a) {
    if (!setter) return;
    glm::vec4 c = getter ? getter() : glm::vec4(1.0f);
    c.a = a;
    setter(c);
  };
  return To<float>(std::move(read), std::move(write), alpha, duration);
}

TweenHandle TweenManager::Punch(Vec3Getter getter, Vec3Setter setter, glm::vec3 punch, float duration, int vibrato,
                                float elasticity) {
  return Add(std::make_shared<PunchTween>(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity));
}

TweenHandle TweenManager::Shake(Vec3Getter getter, Vec3Setter setter, float duration, glm::vec3 strength, int vibrato,
                                float randomness, bool fadeOut) {
  auto tween = std::make_shared<ShakeTween>(std::move(getter), std::move(setter), duration, strength, vibrato,
                                            randomness, fadeOut, random_.NextU64());
  TweenHandle handle = Add(tween);
  tween->ease = Ease::Linear;  // the jolts carry the motion; an ease would bunch them up
  return handle;
}

TweenHandle TweenManager::DelayedCall(float delay, Tween::Callback callback, bool unscaled) {
  // A value tween of nothing: it is only there for its length and its callbacks.
  auto tween = std::make_shared<ValueTween<float>>(nullptr, nullptr, 1.0f, delay);
  TweenHandle handle = Add(tween);
  tween->ease = Ease::Linear;
  tween->unscaled = unscaled;
  tween->onComplete = std::move(callback);
  return handle;
}

SequenceHandle TweenManager::CreateSequence() {
  auto sequence = std::make_shared<Sequence>();
  // Made before the move below empties the pointer. Skipping Add leaves the sequence's own ease in
  // place.
  SequenceHandle handle{std::weak_ptr<Tween>(sequence)};
  tweens_.push_back(std::move(sequence));
  return handle;
}

}  // namespace engine

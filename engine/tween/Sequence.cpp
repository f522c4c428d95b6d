/*
 * Lays tweens and callbacks out on a timeline and plays them by moving a cursor along it. The
 * building calls fill items_ and keep the inherited duration equal to length_; they are refused
 * once the sequence has started. From then on the base class calls Apply with a progress and a
 * loop number, Apply walks through the loop ends passed since the last call, and Seek brings the
 * children to their own local times.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {
namespace {
// Seconds a nested tween occupies on the timeline. One that loops forever plays once there.
float Span(const Tween& t) { return t.delay + t.duration * static_cast<float>(std::max(t.loops, 1)); }
}  // namespace

// Linear, so that progress maps straight to timeline seconds; another ease would bend the timing
// of everything inside.
Sequence::Sequence() { ease = Ease::Linear; }

// The checks come before any change, so a refused tween is left as it was. Setting parent_ turns
// the child's own Advance, Kill, Complete and Restart into no-ops, leaving Seek to drive it.
bool Sequence::Accept(const std::shared_ptr<Tween>& tween) {
  if (IsStarted()) {
    Log::Warning("tween: a sequence cannot change once it has started");
    return false;
  }
  if (!tween || tween.get() == this || tween->IsKilled() || tween->IsNested() || tween->IsStarted()) {
    Log::Warning("tween: only a fresh tween that is in no other sequence can join a sequence");
    return false;
  }
  if (tween->speedBased) {
    Log::Warning("tween: a speed-based tween has no length on a timeline; it plays as a duration");
    tween->speedBased = false;
  }
  if (tween->loops < 0) {
    Log::Warning("tween: a tween that loops forever plays once inside a sequence");
    tween->loops = 1;
  }
  tween->parent_ = this;
  return true;
}

void Sequence::Place(float start, const std::shared_ptr<Tween>& tween) {
  items_.push_back(Item{start, tween, nullptr});
  // The span is taken now: a delay or loop count changed on the child afterwards does not lengthen
  // the timeline.
  length_ = std::max(length_, start + Span(*tween));
  duration = length_;
}

void Sequence::Shift(float seconds) {
  for (Item& item : items_) item.start += seconds;
  length_ += seconds;
  // The prepended tween will start at 0, so a following Join has to land there too.
  lastStart_ = 0.0f;
  duration = length_;
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween)) return false;
  // Noted before Place moves length_. After appending 1 s and then 2 s, lastStart_ is 1 and the
  // length 3, so a Join starts at 1.
  lastStart_ = length_;
  Place(length_, tween);
  return true;
}

bool Sequence::Prepend(const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween)) return false;
  Shift(Span(*tween));
  Place(0.0f, tween);
  return true;
}

bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween)) return false;
  Place(lastStart_, tween);
  return true;
}

bool Sequence::Insert(float seconds, const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween)) return false;
  // lastStart_ stays as it is, so a later Join still pairs with the last appended or prepended
  // tween.
  Place(std::max(0.0f, seconds), tween);
  return true;
}

void Sequence::AppendInterval(float seconds) {
  if (IsStarted()) return;
  // A gap needs no item; the next Append simply starts later, and a trailing gap delays
  // completion.
  length_ += std::max(0.0f, seconds);
  duration = length_;
}

void Sequence::PrependInterval(float seconds) {
  if (!IsStarted()) Shift(std::max(0.0f, seconds));
}

void Sequence::AppendCallback(Callback callback) { InsertCallback(length_, std::move(callback)); }

// Nothing is shifted. Items already at 0 were added earlier and keep their place before this
// callback.
void Sequence::PrependCallback(Callback callback) { InsertCallback(0.0f, std::move(callback)); }

void Sequence::InsertCallback(float seconds, Callback callback) {
  if (IsStarted() || !callback) return;
  seconds = std::max(0.0f, seconds);
  items_.push_back(Item{seconds, nullptr, std::move(callback)});
  length_ = std::max(length_, seconds);
  duration = length_;
}

void Sequence::Startup() {
  // Played in timeline order; elements at the same time keep the order they were added in.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
  duration = length_;
  // Below zero, because Seek runs only callbacks later than `from`; starting at 0 would skip those
  // placed at 0.
  cursor_ = -1.0f;
  cursorLoop_ = 0;
}

void Sequence::Seek(float from, float to) {
  if (to >= from) {
    for (std::size_t i = 0; i < items_.size() && !Stopped(); ++i) {
      const Item& item = items_[i];
      if (item.callback) {
        // The open lower bound makes a callback on a step boundary run once: a step to 0.5 runs
        // it, the next step from 0.5 does not.
        if (item.start > from && item.start <= to) {
          const Callback copy = item.callback;
          copy();
        }
        continue;
      }
      if (item.start > to) continue;
      // Finished earlier and already left at its end: nothing to do.
      if (from >= item.start + Span(*item.tween) && item.tween->IsComplete()) continue;
      const std::shared_ptr<Tween> keep = item.tween;
      // A tween jumped over in one long step is still started and taken to its end, in order, so
      // the next one reads the right start value.
      keep->GotoNested(to - item.start);
    }
  } else {
    // Latest first, so the earliest tween of a shared property writes last. With linear moves 0 to
    // 5 and 5 to 9 of one second each, going from 2 back to 0.5 sets 5, then 2.5; the other order
    // would leave 5.
    for (std::size_t i = items_.size(); i-- > 0 && !Stopped();) {
      const Item& item = items_[i];
      if (!item.tween || !item.tween->IsStarted() || item.start >= from) continue;
      const std::shared_ptr<Tween> keep = item.tween;
      keep->GotoNested(std::max(0.0f, to - item.start));
    }
  }
}

void Sequence::Apply(float eased, float, int loop) {
  const float local = std::clamp(eased, 0.0f, 1.0f) * length_;
  if (loop < cursorLoop_) {  // restarted
    Seek(cursor_, 0.0f);
    cursor_ = -1.0f;
    cursorLoop_ = 0;
  }
  // Each pass finishes one loop, so a long step still runs the callbacks of every loop it crosses.
  // Yoyo turns round at the end reached; otherwise the children are taken back to their start
  // values and the cursor drops below 0 for the next loop.
  while (cursorLoop_ < loop && !Stopped()) {
    if (loopType == LoopType::Yoyo) {
      const float end = cursorLoop_ % 2 == 0 ? length_ : 0.0f;
      Seek(cursor_, end);
      cursor_ = end;
    } else {
      Seek(cursor_, length_);
      Seek(length_, 0.0f);
      cursor_ = -1.0f;
    }
    ++cursorLoop_;
  }
  if (Stopped()) return;
  Seek(cursor_, local);
  cursor_ = local;
}

void Sequence::Rewind() {
  // Back through the timeline to its start, so that playing it again runs everything again.
  Seek(cursor_, 0.0f);
  cursor_ = -1.0f;
  cursorLoop_ = 0;
}

// ---- handle ----

Sequence* SequenceHandle::Seq() const { return static_cast<Sequence*>(Get()); }

namespace {
// A dead or killed handle gives null, which Accept refuses with a warning.
std::shared_ptr<Tween> Lock(const TweenHandle& handle) {
  Tween* t = handle.Get();
  return t ? t->shared_from_this() : nullptr;
}
}  // namespace

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
  // The bool result is dropped so that calls can be chained; a refused tween shows up only in the
  // log.
  if (Sequence* s = Seq()) s->Append(Lock(tween));
  return *this;
}
SequenceHandle& SequenceHandle::Prepend(const TweenHandle& tween) {
  if (Sequence* s = Seq()) s->Prepend(Lock(tween));
  return *this;
}
SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
  if (Sequence* s = Seq()) s->Join(Lock(tween));
  return *this;
}
SequenceHandle& SequenceHandle::Insert(float seconds, const TweenHandle& tween) {
  if (Sequence* s = Seq()) s->Insert(seconds, Lock(tween));
  return *this;
}
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (Sequence* s = Seq()) s->AppendInterval(seconds);
  return *this;
}
SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
  if (Sequence* s = Seq()) s->PrependInterval(seconds);
  return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(Tween::Callback callback) {
  if (Sequence* s = Seq()) s->AppendCallback(std::move(callback));
  return *this;
}
SequenceHandle& SequenceHandle::PrependCallback(Tween::Callback callback) {
  if (Sequence* s = Seq()) s->PrependCallback(std::move(callback));
  return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float seconds, Tween::Callback callback) {
  if (Sequence* s = Seq()) s->InsertCallback(seconds, std::move(callback));
  return *this;
}

}  // namespace engine

/*
 * Owns the coroutine frames of running routines and resumes each one when its wait is over. Start
 * runs a body to its first wait, Arm records when that wait began and ends, and the two tick
 * methods later resume it through Resume. Because bodies can start and stop routines while the
 * list is being walked, stopped entries only lose their handle, and Compact removes them once no
 * tick or resume is active.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

// Runs inside the coroutine's own handler, so the bare throw can recover the exception's type.
// Returning normally takes the body to its final suspend, and Resume then destroys it like a
// finished routine.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine stopped by an exception: ", e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

// Turns a relative wait into an absolute deadline on the matching clock: Seconds{0.5f} begun at
// total time 10 wakes at 10.5. Must be called while the routine is suspended, after its wait has
// been set.
void RoutineScheduler::Arm(Entry& entry, const Time& time) {
  entry.armedFrame = time.FrameCount();
  auto& p = entry.handle.promise();
  if (p.wait == Routine::WaitKind::Seconds) p.wakeAt = time.TotalTime() + p.pendingSeconds;
  if (p.wait == Routine::WaitKind::RealSeconds) p.wakeAt = time.UnscaledTotalTime() + p.pendingSeconds;
}

void RoutineScheduler::Resume(std::size_t index, const Time& time) {
  // The vector may grow while the body runs (it can start routines), so the entry is
  // re-read by index after the resume.
  entries_[index].running = true;
  entries_[index].handle.promise().wait = Routine::WaitKind::None;
  auto handle = entries_[index].handle;
  // While this is above 0 nothing is compacted, so `index` still names the same entry after the
  // body returns.
  ++depth_;
  handle.resume();
  --depth_;
  Entry& e = entries_[index];
  e.running = false;
  // The frame is suspended by now, so it can be destroyed. A finished one needs this too, because
  // its final suspend keeps the frame alive.
  if (e.stopRequested || handle.done()) {
    handle.destroy();
    e.handle = nullptr;
    return;
  }
  Arm(e, time);
}

RoutineId RoutineScheduler::Start(Routine routine, std::uintptr_t owner, const Time& time) {
  if (!routine.Valid()) return {};
  Entry entry;
  entry.id = RoutineId{nextId_++};
  entry.owner = owner;
  entry.handle = routine.Release();
  entries_.push_back(std::move(entry));
  const RoutineId id = entries_.back().id;
  Resume(entries_.size() - 1, time);
  if (depth_ == 0) Compact();
  // A routine that finished or was stopped during its first run gives the empty id.
  return IsRunning(id) ? id : RoutineId{};
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e.id == id && e.handle) {
      // A body that is on the stack can't be destroyed under itself, so it is only marked, and
      // Resume destroys it at its next suspend.
      if (e.running) {
        e.stopRequested = true;
      } else {
        e.handle.destroy();
        e.handle = nullptr;
      }
      break;
    }
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopOwner(std::uintptr_t owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    auto& e = entries_[i];
    if (e.owner != owner || !e.handle) continue;
    if (e.running) {
      e.stopRequested = true;
    } else {
      e.handle.destroy();
      e.handle = nullptr;
    }
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
  for (auto& e : entries_) {
    if (!e.handle) continue;
    if (e.running) {
      e.stopRequested = true;
    } else {
      e.handle.destroy();
      e.handle = nullptr;
    }
  }
  if (depth_ == 0) Compact();
}

// A routine marked for stopping counts as ended, even though its frame may still be executing.
bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == id && e.handle && !e.stopRequested; });
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle && !e.stopRequested; }));
}

std::size_t RoutineScheduler::CountOwner(std::uintptr_t owner) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.owner == owner && e.handle && !e.stopRequested;
  }));
}

void RoutineScheduler::Tick(const Time& time) {
  ++depth_;
  // Routines started during this tick wait for the next one: only the entries that exist now are visited.
  const std::size_t count = entries_.size();
  // New entries are appended and none are removed at this depth, so the indexes below `count` stay
  // valid.
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.running || e.stopRequested) continue;
    // A wait that began during this frame is first checked in the next frame.
    if (e.armedFrame == time.FrameCount() && e.handle.promise().wait != Routine::WaitKind::EndOfFrame) continue;
    auto& p = e.handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::WaitKind::NextFrame: ready = true; break;
      case Routine::WaitKind::Seconds: ready = time.TotalTime() >= p.wakeAt; break;
      case Routine::WaitKind::RealSeconds: ready = time.UnscaledTotalTime() >= p.wakeAt; break;
      // An empty predicate counts as true. A predicate may also start routines and so move the
      // vector, which is why the entry is looked up by index afterwards.
      case Routine::WaitKind::Until: ready = !p.predicate || p.predicate(); break;
      case Routine::WaitKind::EndOfFrame:
      case Routine::WaitKind::None: break;
    }
    // The predicate may have stopped this routine.
    if (ready && entries_[i].handle && !entries_[i].stopRequested) Resume(i, time);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void RoutineScheduler::TickEndOfFrame(const Time& time) {
  ++depth_;
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.running || e.stopRequested) continue;
    // There is no armed-frame test, so a wait begun earlier in this frame ends in it. A routine
    // that waits for the end of the frame again was already visited and stays for the next call.
    if (e.handle.promise().wait == Routine::WaitKind::EndOfFrame) Resume(i, time);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

// Shifts later entries down, so it may run only at depth 0. The order of the remaining routines is
// kept, and ids stay valid because they are searched by value.
void RoutineScheduler::Compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                 entries_.end());
}

}  // namespace engine

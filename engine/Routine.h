#pragma once
// Routines: C++20 coroutines resumed by the scene once per frame. A routine belongs to an owner
// (a component, or a long-lived owner such as the game manager); stopping the owner's routines
// destroys their frames, so a routine never runs after its component was disabled or destroyed.
//
//   engine::Routine Blink(Light& light) {
//     while (true) { light.Toggle(); co_await engine::Seconds{0.5f}; }
//   }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Time;

/// Waits until the next frame's routine phase.
struct NextFrame {};
/// Waits until the end of the current frame (after rendering); from the end-of-frame phase, the next one.
struct EndOfFrame {};
/// Waits this many seconds of scaled game time (a paused world pauses the wait).
struct Seconds {
  float seconds;
};
/// Waits this many seconds of real time.
struct RealSeconds {
  float seconds;
};
/// Waits until the predicate is true; checked once per frame in the routine phase.
struct Until {
  std::function<bool()> predicate;
};

/// Identifies a running routine; 0 is none.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

class Routine {
 public:
  enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double wakeAt = 0.0;
    float pendingSeconds = 0.0f;
    std::function<bool()> predicate;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame) {
      wait = WaitKind::NextFrame;
      return {};
    }
    std::suspend_always await_transform(EndOfFrame) {
      wait = WaitKind::EndOfFrame;
      return {};
    }
    std::suspend_always await_transform(Seconds s) {
      wait = WaitKind::Seconds;
      pendingSeconds = s.seconds;
      return {};
    }
    std::suspend_always await_transform(RealSeconds s) {
      wait = WaitKind::RealSeconds;
      pendingSeconds = s.seconds;
      return {};
    }
    std::suspend_always await_transform(Until u) {
      wait = WaitKind::Until;
      predicate = std::move(u.predicate);
      return {};
    }
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(HandleType h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Gives up ownership of the frame (the scheduler takes it).
  HandleType Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  HandleType handle_;
};

/// Runs routines. Starting runs the body at once up to its first wait (so a routine that never
/// waits completes inside Start). Stopping is safe from anywhere, including the routine's own
/// body and another routine's body: a frame that is executing is destroyed when it next suspends.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// `owner` is any key (a component's slot index, a manager's address); time is read for waits.
  RoutineId Start(Routine routine, std::uintptr_t owner, const Time& time);
  void Stop(RoutineId id);
  void StopOwner(std::uintptr_t owner);
  void StopAll();
  bool IsRunning(RoutineId id) const;
  std::size_t Count() const;
  std::size_t CountOwner(std::uintptr_t owner) const;

  /// Resumes routines whose next-frame, seconds or predicate wait is over (the frame's routine phase).
  void Tick(const Time& time);
  /// Resumes routines waiting for the end of the frame.
  void TickEndOfFrame(const Time& time);

 private:
  struct Entry {
    RoutineId id;
    std::uintptr_t owner;
    Routine::HandleType handle;
    bool running = false;        // its body is on the stack right now
    bool stopRequested = false;  // destroy when it suspends
    std::uint64_t armedFrame = 0;  // frame in which its current wait began
  };
  void Resume(std::size_t index, const Time& time);
  void Arm(Entry& entry, const Time& time);
  void Compact();

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;  // nesting of Tick/Start; entries are only removed at depth 0
};

}  // namespace engine

#pragma once
// The device clock in 100 ns ticks since 0001-01-01 UTC, the unit saved records store
// (regrowth and reward timers keep running while the game is closed).
#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Ticks of 100 ns since 0001-01-01T00:00:00 UTC.
  virtual std::int64_t NowTicks() const = 0;

  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  /// Ticks between 0001-01-01 and the Unix epoch.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  static constexpr std::int64_t SecondsToTicks(double seconds) {
    return static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond));
  }
  static constexpr double TicksToSeconds(std::int64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
  }
};

/// The real wall clock.
class SystemClock final : public Clock {
 public:
  std::int64_t NowTicks() const override;
};

/// A clock that moves only when told to; tests and the headless runner use it.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t startTicks = kUnixEpochTicks + 1'700'000'000LL * kTicksPerSecond)
      : now_(startTicks) {}
  std::int64_t NowTicks() const override { return now_; }
  void Set(std::int64_t ticks) { now_ = ticks; }
  void Advance(double seconds) { now_ += SecondsToTicks(seconds); }

 private:
  std::int64_t now_;
};

}  // namespace engine

/*
 * Reads the system time as 100 ns ticks; one second past the Unix epoch adds 10,000,000.
 */
#include "engine/Clock.h"

#include <chrono>

namespace engine {

std::int64_t SystemClock::NowTicks() const {
  using namespace std::chrono;
  const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochTicks + since / 100;
}

}  // namespace engine

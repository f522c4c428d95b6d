#pragma once
// A seeded pseudo-random stream (xoshiro256**). Its own distributions keep a seed's draws
// identical on every standard library, so a recorded game replays the same way.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed);
  void Seed(std::uint64_t seed);

  std::uint64_t NextU64();
  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  /// Uniform float in [0, 1).
  float Value();
  /// True with the given probability in [0, 1].
  bool Chance(float probability) { return Value() < probability; }

 private:
  std::uint64_t s_[4];
};

}  // namespace engine

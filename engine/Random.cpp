/*
 * Expands one 64-bit seed into four state words and draws every number from them. Each integer or
 * float draw takes one NextU64 step, except an empty integer range, which takes none, so the order
 * of calls decides the results.
 */
#include "engine/Random.h"

namespace engine {
namespace {
__extension__ using U128 = unsigned __int128;
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
// `k` must be from 1 to 63, since shifting by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  // The generator would stay at zero forever from an all-zero state; mixing the seed prevents
  // that, even for seed 0.
  for (auto& word : s_) word = SplitMix(x);
}

std::uint64_t Random::NextU64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first because the full int range spans 4294967295, which overflows an int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift; the bias for spans this small is far below anything a player sees.
  const auto hi = static_cast<std::uint64_t>((static_cast<U128>(NextU64()) * span) >> 64);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(hi));
}

// Keeps 24 bits, which a float holds exactly; the largest result is 16777215/16777216, below 1.
float Random::Value() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }

float Random::Range(float minInclusive, float maxInclusive) {
  // Dividing by one less than in Value lets the largest draw reach 1, so the upper bound is
  // included.
  const float unit = static_cast<float>(NextU64() >> 40) * (1.0f / 16777215.0f);
  return minInclusive + (maxInclusive - minInclusive) * unit;
}

}  // namespace engine

/*
 * Holds a clip's PCM samples and derives other forms from them: its length in seconds, a copy at
 * another playback speed and a WAV image in memory. The samples are set at construction, and each
 * derivation leaves them unchanged.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A rate of zero or less becomes 22050, so Duration never divides by zero.
AudioClip::AudioClip(std::string key, int sampleRate, std::vector<std::int16_t> samples)
    : Asset(std::move(key)), sampleRate_(sampleRate > 0 ? sampleRate : 22050), samples_(std::move(samples)) {}

float AudioClip::Duration() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

std::vector<std::int16_t> AudioClip::Resampled(float pitch) const {
  pitch = std::clamp(pitch, 0.05f, 20.0f);
  if (samples_.empty()) return {};
  if (std::abs(pitch - 1.0f) < 1e-4f) return samples_;
  // Pitch 2 turns 100 samples into 50, read at positions 0, 2 and so on to 98. Pitch 0.5 gives
  // 200, and the last one reads at 99.5, so its right neighbour is held at index 99.
  const std::size_t count = static_cast<std::size_t>(static_cast<double>(samples_.size()) / pitch);
  std::vector<std::int16_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * pitch;
    const std::size_t a = static_cast<std::size_t>(at);
    const std::size_t b = std::min(a + 1, samples_.size() - 1);
    const double f = at - static_cast<double>(a);
    out[i] = static_cast<std::int16_t>(std::lround(samples_[std::min(a, samples_.size() - 1)] * (1.0 - f) + samples_[b] * f));
  }
  return out;
}

std::vector<std::uint8_t> AudioClip::ToWav() const {
  std::vector<std::uint8_t> out;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  out.reserve(44 + dataBytes);
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(sampleRate_));
  u32(static_cast<std::uint32_t>(sampleRate_) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  for (std::int16_t s : samples_) u16(static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace engine

#pragma once
// A sound ready to play: mono 16-bit PCM at one sample rate. Clips are shared and immutable
// once built; a voice that plays one keeps it alive until it ends.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pool/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip(std::string key, int sampleRate, std::vector<std::int16_t> samples);

  int SampleRate() const { return sampleRate_; }
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  /// Seconds at pitch 1.
  float Duration() const;
  /// The samples played `pitch` times faster (higher and shorter), by linear interpolation;
  /// a pitch outside [0.05, 20] is clamped.
  std::vector<std::int16_t> Resampled(float pitch) const;
  /// A RIFF/WAVE image of the samples (what a mixer that reads files is given).
  std::vector<std::uint8_t> ToWav() const;

 private:
  int sampleRate_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine

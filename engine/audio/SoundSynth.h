#pragma once
// Renders sound recipes into PCM clips. Deterministic: the same recipe and seed always give the
// same samples, so a cached or re-synthesised sound never changes between runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {

class SoundSynth {
 public:
  static constexpr int kSampleRate = 22050;
  /// Longest clip rendered (a runaway recipe cannot eat the memory).
  static constexpr float kMaxSeconds = 120.0f;

  /// The recipe transposed by `semitones` and played `stretch` times as long, as 16-bit mono.
  static std::vector<std::int16_t> Render(const SoundRecipe& recipe, float semitones = 0.0f, float stretch = 1.0f,
                                          std::uint64_t seed = 1, int sampleRate = kSampleRate);
  static std::shared_ptr<AudioClip> Clip(std::string key, const SoundRecipe& recipe, float semitones = 0.0f,
                                         float stretch = 1.0f, std::uint64_t seed = 1);
};

}  // namespace engine

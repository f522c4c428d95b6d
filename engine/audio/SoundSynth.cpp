/*
 * Mixes a recipe into 16-bit mono samples. Render sizes one buffer from the stretched length,
 * RenderVoice adds each glide or note into it, and the level is settled once after the last voice.
 * Stretching changes times but not pitch, which `semitones` shifts on its own. One seeded noise
 * source serves the whole call, so the order of layers and notes affects the samples.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double Wave(SoundLayer::Wave wave, double phase, Random& noise) {
  // The phase counts cycles, so only its fraction matters. The triangle, for one, runs from -1 at
  // 0 to 1 at 0.5 and back.
  const double f = phase - std::floor(phase);
  switch (wave) {
    case SoundLayer::Wave::Sine: return std::sin(kTwoPi * f);
    case SoundLayer::Wave::Square: return f < 0.5 ? 0.6 : -0.6;
    case SoundLayer::Wave::Saw: return 0.7 * (2.0 * f - 1.0);
    case SoundLayer::Wave::Triangle: return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
    case SoundLayer::Wave::Noise: return noise.Range(-1.0f, 1.0f);
  }
  return 0.0;
}

// One voice of a layer: a glide from f0 to f1 over `length` seconds with the layer's envelope.
void RenderVoice(const SoundLayer& l, double f0, double f1, double begin, double length, double stretch,
                 int sampleRate, Random& noise, std::vector<double>& mix) {
  const std::size_t first = static_cast<std::size_t>(begin * sampleRate);
  const std::size_t count = static_cast<std::size_t>(length * sampleRate);
  // Even an attack of 0 becomes 0.1 ms, so the first sample of a voice is silent.
  const double attack = std::max(1e-4, l.attack * stretch);
  const double decay = l.decay * stretch;
  // 10 ms at most, or a quarter of a short voice: 0.02 s fades over 5 ms.
  const double fade = std::min(0.01, length * 0.25);
  double phase = 0.0;
  double filtered = 0.0;
  // An alpha of 1 makes `filtered` equal to the raw wave, so the loop needs no branch for a layer
  // without a cut-off.
  const double alpha = l.lowpass > 0.0f ? 1.0 - std::exp(-kTwoPi * l.lowpass / sampleRate) : 1.0;
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double u = length > 0.0 ? t / length : 0.0;
    // Equal times give equal pitch steps: 440 to 880 Hz passes 622 Hz halfway.
    double freq = f0 * std::pow(f1 / f0, u);
    if (l.vibratoDepth > 0.0f) freq *= std::pow(2.0, l.vibratoDepth / 12.0 * std::sin(kTwoPi * l.vibratoRate * t));
    // Summing the phase keeps the wave continuous while the frequency moves; freq * t would give
    // the wrong pitch during a glide.
    phase += freq / sampleRate;
    double level = t < attack ? t / attack : 1.0;
    if (decay > 0.0) level *= std::exp(-3.0 * std::max(0.0, t - attack) / decay);
    const double left = length - t;
    if (left < fade) level *= std::max(0.0, left / fade);
    double s = Wave(l.wave, phase, noise);
    filtered += alpha * (s - filtered);
    mix[first + i] += filtered * level * l.gain;
  }
}

}  // namespace

std::vector<std::int16_t> SoundSynth::Render(const SoundRecipe& recipe, float semitones, float stretch,
                                             std::uint64_t seed, int sampleRate) {
  stretch = std::clamp(stretch, 0.05f, 20.0f);
  const double seconds = std::min(static_cast<double>(recipe.Length()) * stretch, static_cast<double>(kMaxSeconds));
  // The extra sample keeps the buffer from being empty for a sound of no length.
  std::vector<double> mix(static_cast<std::size_t>(seconds * sampleRate) + 1, 0.0);
  Random noise(seed);
  const double shift = std::pow(2.0, semitones / 12.0);
  for (const SoundLayer& l : recipe.layers) {
    if (l.notes.empty()) {
      RenderVoice(l, l.freqStart * shift, l.freqEnd * shift, l.start * stretch, l.length * stretch, stretch,
                  sampleRate, noise, mix);
      continue;
    }
    for (std::size_t k = 0; k < l.notes.size(); ++k) {
      if (l.notes[k] < -1000.0f) continue;  // a rest
      const double f = l.freqStart * shift * std::pow(2.0, l.notes[k] / 12.0);
      const double glide = l.freqEnd / l.freqStart;
      RenderVoice(l, f, f * glide, (l.start + l.step * static_cast<double>(k)) * stretch, l.length * stretch, stretch,
                  sampleRate, noise, mix);
    }
  }
  // With a peak of 2 and a gain of 1 the scale becomes 0.49, which puts the loudest sample at
  // 0.98; a quieter mix just gets the recipe's gain.
  double peak = 0.0;
  for (double s : mix) peak = std::max(peak, std::abs(s));
  // Loud recipes are brought down to full scale rather than clipped.
  const double scale = recipe.gain * (peak * recipe.gain > 0.98 ? 0.98 / (peak * recipe.gain) : 1.0);
  std::vector<std::int16_t> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767.0));
  return out;
}

std::shared_ptr<AudioClip> SoundSynth::Clip(std::string key, const SoundRecipe& recipe, float semitones, float stretch,
                                            std::uint64_t seed) {
  return std::make_shared<AudioClip>(std::move(key), kSampleRate, Render(recipe, semitones, stretch, seed));
}

}  // namespace engine

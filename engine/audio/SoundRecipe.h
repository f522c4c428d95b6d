#pragma once
// How to synthesise one sound (content/sounds/): layers of simple waves or noise, each with a
// pitch glide or a melody, an envelope and a tone filter, mixed into one clip. Effects and music
// are both described this way, so the game ships no recorded audio.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

struct SoundLayer {
  enum class Wave { Sine, Square, Saw, Triangle, Noise };
  Wave wave = Wave::Sine;
  /// Start and end frequency in Hz; the glide between them is exponential (even in pitch).
  float freqStart = 440.0f;
  float freqEnd = 440.0f;
  /// Seconds from the start of the sound before this layer begins, and its length.
  float start = 0.0f;
  float length = 0.2f;
  /// Seconds to reach full level, then the level decays exponentially over `decay` seconds
  /// (time to fall to about 5 %); 0 holds it until a short fade at the end.
  float attack = 0.005f;
  float decay = 0.0f;
  float gain = 0.5f;
  /// One-pole low-pass cut-off in Hz (0 = none): softens noise into thuds and whooshes.
  float lowpass = 0.0f;
  /// Vibrato rate in Hz and depth in semitones.
  float vibratoRate = 0.0f;
  float vibratoDepth = 0.0f;
  /// A melody instead of a glide: semitones above `freqStart`, one per step of `step` seconds;
  /// each note gets the envelope above with `length` as its own length. A rest is written as
  /// null in the content and stored as a value below -1000.
  std::vector<float> notes;
  float step = 0.25f;
};

struct SoundRecipe {
  std::vector<SoundLayer> layers;
  /// Overall level after mixing (the mix is also kept clear of clipping).
  float gain = 1.0f;

  /// Seconds from the start to the end of the last layer.
  float Length() const;

  /// Reads {"gain": g, "layers": [...]}; on a bad field `error` gets "<source>: <path>: <what>".
  static bool FromJson(const nlohmann::json& json, const std::string& source, SoundRecipe& out, std::string& error);
};

}  // namespace engine

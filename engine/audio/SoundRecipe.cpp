/*
 * Turns the JSON description of a sound into a checked recipe and works out how long that recipe
 * lasts. Parsing stops at the first bad field and reports where it is; fields that are absent keep
 * the defaults of the structs. The recipe is built in a local and handed over only when every
 * layer has passed, so a failed read leaves the caller's recipe as it was.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

float SoundRecipe::Length() const {
  float end = 0.0f;
  for (const SoundLayer& l : layers) {
    // Notes begin one step apart and the last one still sounds for its full length: 4 notes with
    // step 0.25 and length 0.2 span 0.25 * 3 + 0.2 = 0.95 seconds. A rest at the end counts like
    // any other note.
    const float span = l.notes.empty() ? l.length : l.step * static_cast<float>(l.notes.size() - 1) + l.length;
    end = std::max(end, l.start + span);
  }
  return end;
}

bool SoundRecipe::FromJson(const nlohmann::json& root, const std::string& source, SoundRecipe& out,
                           std::string& error) {
  using nlohmann::json;
  // Returns false so that a check can report and leave in one statement.
  auto fail = [&](const std::string& path, const std::string& what) {
    error = source + ": " + path + ": " + what;
    return false;
  };
  if (!root.is_object()) return fail("", "expected an object");
  SoundRecipe r;
  // A missing key counts as success and leaves the default in place; only a value that is present
  // but not a number, or below `lo`, fails.
  auto number = [&](const json& j, const char* key, const std::string& path, float& value, float lo) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || it->get<float>() < lo) return fail(path + key, "expected a number >= " + std::to_string(lo).substr(0, 4));
    value = it->get<float>();
    return true;
  };
  if (!number(root, "gain", "", r.gain, 0.0f)) return false;
  auto layers = root.find("layers");
  if (layers == root.end() || !layers->is_array() || layers->empty())
    return fail("layers", "expected a list of layers");
  for (std::size_t i = 0; i < layers->size(); ++i) {
    const json& j = (*layers)[i];
    const std::string at = "layers[" + std::to_string(i) + "].";
    if (!j.is_object()) return fail(at, "expected an object");
    SoundLayer l;
    const auto waveName = j.find("wave");
    if (waveName != j.end() && !waveName->is_string()) return fail(at + "wave", "expected the name of a wave");
    const std::string wave = waveName == j.end() ? std::string("sine") : waveName->get<std::string>();
    if (wave == "sine") l.wave = SoundLayer::Wave::Sine;
    else if (wave == "square") l.wave = SoundLayer::Wave::Square;
    else if (wave == "saw") l.wave = SoundLayer::Wave::Saw;
    else if (wave == "triangle") l.wave = SoundLayer::Wave::Triangle;
    else if (wave == "noise") l.wave = SoundLayer::Wave::Noise;
    else return fail(at + "wave", "unknown wave '" + wave + "' (sine, square, saw, triangle or noise)");
    // A single number sets both ends, which means no glide; a pair gives start and end. Both must
    // be above zero, because an exponential glide works on their ratio.
    if (auto f = j.find("freq"); f != j.end()) {
      if (f->is_number()) {
        l.freqStart = l.freqEnd = f->get<float>();
      } else if (f->is_array() && f->size() == 2 && (*f)[0].is_number() && (*f)[1].is_number()) {
        l.freqStart = (*f)[0].get<float>();
        l.freqEnd = (*f)[1].get<float>();
      } else {
        return fail(at + "freq", "expected Hz or [start Hz, end Hz]");
      }
      if (l.freqStart <= 0.0f || l.freqEnd <= 0.0f) return fail(at + "freq", "expected frequencies > 0");
    }
    if (!number(j, "start", at, l.start, 0.0f) || !number(j, "length", at, l.length, 0.0f) ||
        !number(j, "attack", at, l.attack, 0.0f) || !number(j, "decay", at, l.decay, 0.0f) ||
        !number(j, "gain", at, l.gain, 0.0f) || !number(j, "lowpass", at, l.lowpass, 0.0f) ||
        !number(j, "vibratoRate", at, l.vibratoRate, 0.0f) || !number(j, "vibratoDepth", at, l.vibratoDepth, 0.0f) ||
        !number(j, "step", at, l.step, 0.001f))
      return false;
    // An absent list leaves the notes empty, which selects the glide; a list that is present but
    // empty is refused.
    if (auto n = j.find("notes"); n != j.end()) {
      if (!n->is_array() || n->empty()) return fail(at + "notes", "expected a list of semitones (null for a rest)");
      for (std::size_t k = 0; k < n->size(); ++k) {
        const json& v = (*n)[k];
        // Any value below -1000 marks a rest, so this one is far outside the range of real
        // semitones.
        if (v.is_null()) l.notes.push_back(-10000.0f);
        else if (v.is_number()) l.notes.push_back(v.get<float>());
        else return fail(at + "notes[" + std::to_string(k) + "]", "expected semitones or null");
      }
    }
    r.layers.push_back(std::move(l));
  }
  out = std::move(r);
  return true;
}

}  // namespace engine

/*
 * Checks that a JSON sound recipe either fails with a message that names the bad field's path, or
 * renders to samples with the pitch, length and rests it describes. Pitch is measured without a
 * spectrum, by counting how often the samples change sign within a stretch of time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"

namespace {

TEST(SoundRecipe, BadFieldsNameTheirPath) {
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"layers": []})", "x: layers: expected a list of layers"},
      {R"({"layers": [{"wave": "hum"}]})", "x: layers[0].wave: unknown wave 'hum'"},
      {R"({"layers": [{"freq": [100, -1]}]})", "x: layers[0].freq: expected frequencies > 0"},
      {R"({"layers": [{}, {"notes": [0, "C"]}]})", "x: layers[1].notes[1]: expected semitones or null"},
  };
  for (const Case& c : cases) {
    engine::SoundRecipe r;
    std::string error;
    EXPECT_FALSE(engine::SoundRecipe::FromJson(nlohmann::json::parse(c.json), "x", r, error)) << c.json;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the message may go on after the expected text.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

TEST(SoundSynth, RendersPitchLengthAndRestsAsWritten) {
  engine::SoundRecipe r;
  std::string error;
  ASSERT_TRUE(engine::SoundRecipe::FromJson(
      nlohmann::json::parse(R"({"layers": [{"wave": "sine", "freq": 441, "notes": [0, null, 12], "step": 0.1,
                                            "length": 0.1, "attack": 0.001, "gain": 0.5}]})"),
      "x", r, error))
      << error;
  const int rate = 22050;
  auto samples = engine::SoundSynth::Render(r, 0.0f, 1.0f, 1, rate);
  // Three steps of 0.1 s, the rest included, make 0.3 s.
  EXPECT_NEAR(samples.size() / double(rate), 0.3, 0.001);
  auto crossings = [&](double from, double to) {
    int n = 0;
    for (std::size_t i = std::size_t(from * rate) + 1; i < std::size_t(to * rate); ++i)
      if ((samples[i - 1] < 0) != (samples[i] < 0)) ++n;
    return n;
  };
  // A sine changes sign twice per cycle, so 441 Hz over 0.08 s gives about 70.6 crossings. The
  // window stays 10 ms clear of the note's edges.
  EXPECT_NEAR(crossings(0.01, 0.09), 2 * 441 * 0.08, 4);  // the first note
  EXPECT_EQ(crossings(0.11, 0.19), 0) << "the rest is silent";
  EXPECT_NEAR(crossings(0.21, 0.29), 2 * 882 * 0.08, 4) << "an octave up";
  // Transposing by an octave doubles the pitch; stretching doubles the length.
  auto up = engine::SoundSynth::Render(r, 12.0f, 2.0f, 1, rate);
  EXPECT_NEAR(up.size() / double(rate), 0.6, 0.001);
  EXPECT_EQ(engine::SoundSynth::Render(r, 0, 1, 7, rate), samples) << "deterministic";
}

}  // namespace

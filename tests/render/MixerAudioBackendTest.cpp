/*
 * Follows one looping and one single-shot voice through the mixer backend, using a short
 * synthesised clip. Voice id 0 stands for "nothing was started", so the checks on real voices come
 * first and the null clip last.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/SoundSynth.h"
#include "engine/desktop/MixerAudioBackend.h"

namespace {

// SDL's dummy driver mixes without a sound card, so voices start and end as on a real device.
TEST(MixerAudioBackend, VoicesPlayPauseStopAndEnd) {
  // Must precede the constructor, since SDL picks its driver when audio is opened.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::MixerAudioBackend device(4);
  if (!device.Ok()) GTEST_SKIP() << device.Error();

  engine::SoundRecipe beep;
  beep.layers.push_back({});
  beep.layers[0].length = 0.05f;
  auto clip = engine::SoundSynth::Clip("beep", beep);

  const engine::VoiceId loop = device.Play(clip, 0.5f, 1.0f, true, engine::AudioBus::Music);
  ASSERT_NE(loop, 0u);
  const engine::VoiceId shot = device.Play(clip, 1.0f, 2.0f, false, engine::AudioBus::Sfx);
  ASSERT_NE(shot, 0u);
  EXPECT_TRUE(device.IsPlaying(loop));
  device.SetPaused(loop, true);
  EXPECT_TRUE(device.IsPlaying(loop)) << "paused counts as playing";
  device.SetBusVolume(engine::AudioBus::Music, 0.2f);

  // Mixing runs in real time, so the test has to sleep; 100 rounds of 10 ms cap the wait near one
  // second for a 0.05 s clip.
  for (int i = 0; i < 100 && device.IsPlaying(shot); ++i) {
    SDL_Delay(10);
    device.Update(0.01f);
  }
  EXPECT_FALSE(device.IsPlaying(shot)) << "a one-shot ends by itself";
  EXPECT_TRUE(device.IsPlaying(loop));
  device.Stop(loop);
  EXPECT_FALSE(device.IsPlaying(loop));
  EXPECT_EQ(device.Play(nullptr, 1, 1, false, engine::AudioBus::Sfx), 0u);
}

}  // namespace

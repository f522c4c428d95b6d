#pragma once
// The desktop sound device: plays voices through SDL2_mixer channels, one channel per voice.
// Clips arrive as mono 16-bit PCM at their own rate; each play hands the mixer a chunk already
// resampled to its pitch, converted by SDL to the device format, and freed when it has finished.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  /// Opens the default output device with `channels` voices. When no device can be opened (no
  /// sound card, a headless machine) Ok() is false, Error() says why, and every play is dropped.
  explicit MixerAudioBackend(int channels = 32, int frequency = 44100);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  bool Ok() const { return open_; }
  const std::string& Error() const { return error_; }

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop, AudioBus bus) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetBusVolume(AudioBus bus, float volume) override;
  void Update(float unscaledDelta) override;

 private:
  struct Voice {
    VoiceId id = 0;
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> wav;  // the chunk's source bytes, alive while it plays
    AudioBus bus = AudioBus::Sfx;
    float volume = 1.0f;
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  void ApplyVolume(const Voice& voice) const;
  void Free(Voice& voice);
  /// Drops the voices marked ended (id 0).
  void Prune();

  bool open_ = false;
  bool ownsAudioSubsystem_ = false;
  std::string error_;
  VoiceId next_ = 1;
  std::vector<Voice> voices_;
  float busVolume_[kAudioBusCount] = {1.0f, 1.0f, 1.0f};
};

}  // namespace engine

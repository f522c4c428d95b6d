#pragma once
// A silent device that records every voice started, for headless runs and tests. A voice ends
// when its clip's length (at its pitch) of real time has passed, or at once for an empty clip;
// looping voices play until stopped.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  struct Played {
    VoiceId voice = 0;
    std::string key;  ///< the clip's asset key
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    AudioBus bus = AudioBus::Sfx;
  };

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop, AudioBus bus) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetBusVolume(AudioBus bus, float volume) override { busVolume_[static_cast<int>(bus)] = volume; }
  void Update(float unscaledDelta) override;

  /// Every voice started, oldest first.
  const std::vector<Played>& History() const { return history_; }
  void ClearHistory() { history_.clear(); }
  /// Current volume of a live voice, or -1 when it has ended.
  float VolumeOf(VoiceId voice) const;
  bool IsPaused(VoiceId voice) const;
  float BusVolume(AudioBus bus) const { return busVolume_[static_cast<int>(bus)]; }
  std::size_t LiveCount() const { return live_.size(); }

 private:
  struct Live {
    VoiceId voice;
    float remaining;  // seconds of real time; ignored for loops
    bool loop;
    bool paused = false;
    float volume;
  };
  Live* Find(VoiceId voice);
  const Live* Find(VoiceId voice) const;

  VoiceId next_ = 1;
  std::vector<Played> history_;
  std::vector<Live> live_;
  float busVolume_[kAudioBusCount] = {1.0f, 1.0f, 1.0f};
};

}  // namespace engine

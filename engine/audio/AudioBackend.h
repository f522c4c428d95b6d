#pragma once
// The sound device as the game sees it: voices that play a clip once or in a loop through one of
// the mixer buses. The null backend (headless, tests) records what would have played; the desktop
// build plays through SDL2_mixer. Called on the main thread only.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"

namespace engine {

/// A playing voice; 0 is none.
using VoiceId = std::uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts `clip` at `volume` (0..1) and `pitch` (playback speed: 2 is an octave up and half as
  /// long). Returns 0 when the device has no free voice; the request is then dropped.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop, AudioBus bus) = 0;
  /// Stopping a voice that has ended does nothing.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// Playing or paused, and not ended.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Volume of a whole bus (settings, fades of every sound at once).
  virtual void SetBusVolume(AudioBus bus, float volume) = 0;
  /// Once per frame with the real time elapsed: finished voices are reclaimed.
  virtual void Update(float unscaledDelta) { (void)unscaledDelta; }
};

}  // namespace engine

#pragma once
// A sound player on an object: one clip with its volume, pitch and loop flag, played through the
// scene's audio device on one mixer bus. Disabling or destroying the source stops its voices.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  AudioBus output = AudioBus::Sfx;

  /// Restarts the clip from its beginning (the previous Play's voice stops).
  void Play();
  /// Plays `other` once on top of whatever plays, at `volumeScale` × `volume`; such voices
  /// are not affected by Play, Pause or SetVolume.
  void PlayOneShot(std::shared_ptr<const AudioClip> other, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  /// Applies a new `volume` to the voice started by Play.
  void SetVolume(float v);
  /// The voice started by Play is still playing (paused counts).
  bool IsPlaying() const;

 protected:
  void OnDisable() override;

 private:
  AudioBackend& Device() const;
  VoiceId voice_ = 0;
  std::vector<VoiceId> shots_;
};

}  // namespace engine

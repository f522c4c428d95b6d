/*
 * Forwards playback to the scene's audio backend and remembers voice ids: voice_ for the clip
 * started by Play, shots_ for the overlapping one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioBackend& AudioSource::Device() const { return AudioSystem::Of(GetScene()).Backend(); }

// With no clip set, this still stops the previous voice and leaves voice_ at 0.
void AudioSource::Play() {
  if (voice_) Device().Stop(voice_);
  voice_ = clip ? Device().Play(clip, volume, pitch, loop, output) : 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> other, float volumeScale) {
  if (!other) return;
  AudioBackend& device = Device();
  // Ended voices are dropped on each call, so shots_ does not grow with every sound played.
  shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [&](VoiceId v) { return !device.IsPlaying(v); }),
               shots_.end());
  if (VoiceId v = device.Play(std::move(other), volume * volumeScale, pitch, false, output)) shots_.push_back(v);
}

void AudioSource::Stop() {
  if (voice_) Device().Stop(voice_);
  voice_ = 0;
}

void AudioSource::Pause() {
  if (voice_) Device().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (voice_) Device().SetPaused(voice_, false);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (voice_) Device().SetVolume(voice_, v);
}

bool AudioSource::IsPlaying() const { return voice_ && Device().IsPlaying(voice_); }

void AudioSource::OnDisable() {
  AudioBackend& device = Device();
  // Stop covers only voice_, so the one-shots are stopped here by their own ids.
  for (VoiceId v : shots_) device.Stop(v);
  shots_.clear();
  Stop();
}

}  // namespace engine

/*
 * Plays nothing but keeps the books of a device. Play hands out ids and logs each request that has
 * a clip, Update counts the live voices down, and Stop or a finished countdown removes them. The
 * history is separate from the live list, so a voice that ends keeps its record.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

VoiceId NullAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop,
                               AudioBus bus) {
  // Ids start at 1, so 0 can mean that no voice was started.
  if (!clip) return 0;
  const VoiceId id = next_++;
  history_.push_back({id, clip->Key(), volume, pitch, loop, bus});
  // A 2 s clip at pitch 2 lasts 1 s; the clamp keeps a zero or negative pitch out of the division.
  const float length = clip->Duration() / std::clamp(pitch, 0.05f, 20.0f);
  if (loop || length > 0.0f) live_.push_back({id, length, loop, false, volume});
  return id;
}

NullAudioBackend::Live* NullAudioBackend::Find(VoiceId voice) {
  for (Live& l : live_)
    if (l.voice == voice) return &l;
  return nullptr;
}

const NullAudioBackend::Live* NullAudioBackend::Find(VoiceId voice) const {
  for (const Live& l : live_)
    if (l.voice == voice) return &l;
  return nullptr;
}

void NullAudioBackend::Stop(VoiceId voice) {
  live_.erase(std::remove_if(live_.begin(), live_.end(), [voice](const Live& l) { return l.voice == voice; }),
              live_.end());
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (Live* l = Find(voice)) l->paused = paused;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (Live* l = Find(voice)) l->volume = volume;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const { return Find(voice) != nullptr; }

float NullAudioBackend::VolumeOf(VoiceId voice) const {
  const Live* l = Find(voice);
  return l ? l->volume : -1.0f;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
  const Live* l = Find(voice);
  return l && l->paused;
}

void NullAudioBackend::Update(float unscaledDelta) {
  for (Live& l : live_)
    if (!l.loop && !l.paused) l.remaining -= unscaledDelta;
  // A paused voice keeps its time left, so it stays live however long the pause.
  live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Live& l) { return !l.loop && l.remaining <= 0.0f; }),
              live_.end());
}

}  // namespace engine

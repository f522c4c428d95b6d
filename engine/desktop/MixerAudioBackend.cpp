/*
 * Turns each play request into its own resampled chunk on one mixer channel and keeps a list of
 * the live voices. Play hands out an id; the other per-voice calls look it up and treat an unknown
 * id as a voice that is already gone. The end of a sound is found by polling: Update, which Play
 * also runs first, marks finished voices with id 0 and Prune removes them. Without an open device
 * no voice is created, so those calls find nothing.
 */
#include "engine/desktop/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

// The audio subsystem is started only when nobody else has done so, and that fact is remembered
// even if opening the device then fails. The 1024-frame buffer is about 23 ms at 44100 Hz.
MixerAudioBackend::MixerAudioBackend(int channels, int frequency) {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error_ = std::string("audio: cannot start SDL audio: ") + SDL_GetError();
      Log::Warning(error_, "; the game runs without sound");
      return;
    }
    ownsAudioSubsystem_ = true;
  }
  if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
    error_ = std::string("audio: cannot open the sound device: ") + Mix_GetError();
    Log::Warning(error_, "; the game runs without sound");
    return;
  }
  Mix_AllocateChannels(std::max(1, channels));
  open_ = true;
}

// Order matters: channels stop before their chunks are freed, and chunks go before the mixer
// closes.
MixerAudioBackend::~MixerAudioBackend() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (Voice& v : voices_) Free(v);
    Mix_CloseAudio();
  }
  if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId voice) {
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

void MixerAudioBackend::Free(Voice& voice) {
  if (voice.chunk) Mix_FreeChunk(voice.chunk);
  voice.chunk = nullptr;
  voice.wav.clear();
}

void MixerAudioBackend::Prune() {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == 0; }),
                voices_.end());
}

void MixerAudioBackend::ApplyVolume(const Voice& voice) const {
  // With volume 0.5 on a bus at 0.5 the product is 0.25, which becomes 32 of the mixer's 128
  // steps.
  const float v = std::clamp(voice.volume * busVolume_[static_cast<int>(voice.bus)], 0.0f, 1.0f);
  Mix_Volume(voice.channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

VoiceId MixerAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop,
                                AudioBus bus) {
  if (!open_ || !clip || clip->Samples().empty()) return 0;
  Update(0.0f);  // frees the channels of voices that have ended
  Voice voice;
  voice.id = next_++;
  voice.bus = bus;
  voice.volume = volume;
  // Pitch is played as speed: the samples are resampled, and SDL converts the rate and format.
  const AudioClip pitched(clip->Key(), clip->SampleRate(), clip->Resampled(pitch));
  voice.wav = pitched.ToWav();
  // The final 1 makes the mixer close the memory stream, on failure too.
  voice.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(voice.wav.data(), static_cast<int>(voice.wav.size())), 1);
  if (!voice.chunk) {
    Log::Warning("audio: '", clip->Key(), "' could not be prepared: ", Mix_GetError());
    return 0;
  }
  voice.channel = Mix_PlayChannel(-1, voice.chunk, loop ? -1 : 0);
  if (voice.channel < 0) {  // every channel busy: the sound is dropped, as a phone would
    Free(voice);
    return 0;
  }
  // A channel handed out again ended its previous voice.
  for (Voice& v : voices_)
    if (v.channel == voice.channel) {
      // The new voice is not in the list yet, so this scan meets only earlier holders of the
      // channel.
      Free(v);
      v.id = 0;
    }
  Prune();
  ApplyVolume(voice);
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

void MixerAudioBackend::Stop(VoiceId id) {
  Voice* v = Find(id);
  if (!v) return;
  Mix_HaltChannel(v->channel);
  Free(*v);
  v->id = 0;
  Prune();
}

void MixerAudioBackend::SetPaused(VoiceId id, bool paused) {
  if (const Voice* v = Find(id)) {
    if (paused) Mix_Pause(v->channel);
    else Mix_Resume(v->channel);
  }
}

void MixerAudioBackend::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) {
    // Kept unclamped, so a later bus change starts from the requested value: 2.0 on a bus at 0.5
    // still plays at full volume.
    v->volume = volume;
    ApplyVolume(*v);
  }
}

bool MixerAudioBackend::IsPlaying(VoiceId id) const {
  const Voice* v = Find(id);
  return v && (Mix_Playing(v->channel) || Mix_Paused(v->channel));
}

void MixerAudioBackend::SetBusVolume(AudioBus bus, float volume) {
  busVolume_[static_cast<int>(bus)] = volume;
  for (const Voice& v : voices_)
    if (v.bus == bus) ApplyVolume(v);
}

void MixerAudioBackend::Update(float) {
  if (!open_) return;
  for (Voice& v : voices_)
    if (!Mix_Playing(v.channel) && !Mix_Paused(v.channel)) {
      Free(v);
      v.id = 0;
    }
  Prune();
}

}  // namespace engine

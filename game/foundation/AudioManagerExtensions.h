#pragma once
// The calls every system uses to sound an effect; they go to the published audio manager and do
// nothing before boot or while the sound-effects setting is off.
#include <functional>
#include <optional>

#include "game/foundation/AudioManager.h"

struct AudioManagerExtensions {
  static void PlayOneShot(SFX key, std::optional<float> volume = std::nullopt, std::optional<float> pitch = std::nullopt) {
    if (AudioManager::THIS) AudioManager::THIS->PlayOneShot(key, volume, pitch);
  }
  static void PlayOneShotRandom(SFXGROUP group, std::optional<float> volume = std::nullopt,
                                std::optional<float> pitch = std::nullopt) {
    if (AudioManager::THIS) AudioManager::THIS->PlayOneShotRandom(group, volume, pitch);
  }
  static void GetAudioSource(SFX key, std::function<void(engine::AudioSource&)> onGet) {
    if (AudioManager::THIS) AudioManager::THIS->GetAudioSource(key, std::move(onGet));
  }
};

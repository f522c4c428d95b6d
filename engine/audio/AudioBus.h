#pragma once

namespace engine {

/// Mixer output a voice plays through; each has its own volume.
enum class AudioBus { Sfx = 0, Ui = 1, Music = 2 };
constexpr int kAudioBusCount = 3;

}  // namespace engine

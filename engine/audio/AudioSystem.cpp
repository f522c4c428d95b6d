/*
 * Gives a scene its audio system on first request and keeps backend_ non-null, falling back to the
 * null backend, so callers can use Backend() without a check.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem& AudioSystem::Of(Scene& scene) {
  if (auto* system = scene.GetSystem<AudioSystem>()) return *system;
  return scene.AddSystem<AudioSystem>();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::Render(Scene& scene) { backend_->Update(scene.GetTime().UnscaledDeltaTime()); }

}  // namespace engine
